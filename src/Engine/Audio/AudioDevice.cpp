/*
 * Opens an OpenAL device, either the system's or a loopback one, gives it a context and makes that
 * context current, so that sources and buffers made elsewhere land on it. Both ways of opening
 * fill a half-built object step by step and return null on failure; the destructor then undoes
 * whatever had been reached. The handles are kept as untyped pointers and cast back to OpenAL
 * types here.
 */
#include "Engine/Audio/AudioDevice.h"

#include "Engine/Core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <vector>

namespace engine {

namespace {

ALCdevice* asDevice(void* device) { return static_cast<ALCdevice*>(device); }

// Pan is a plain placement between the two speakers: head-related filtering would blur it.
void addContextDefaults(ALCdevice* device, std::vector<ALCint>& attributes) {
    if (alcIsExtensionPresent(device, "ALC_SOFT_HRTF")) {
        attributes.push_back(ALC_HRTF_SOFT);
        attributes.push_back(ALC_FALSE);
    }
    // OpenAL reads the attribute list as key and value pairs up to a zero, so this goes in last:
    // pairs that a caller wants must be in the list before the call.
    attributes.push_back(0);
}

} // namespace

std::unique_ptr<AudioDevice> AudioDevice::open(const std::string& name) {
    std::unique_ptr<AudioDevice> result(new AudioDevice);
    ALCdevice* device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
    if (!device) {
        log("audio: no sound device%s%s; playing silently", name.empty() ? "" : " named ", name.c_str());
        return nullptr;
    }
    // From here the object owns the device, so the early return below closes it through the
    // destructor.
    result->device_ = device;
    std::vector<ALCint> attributes;
    addContextDefaults(device, attributes);
    if (!result->makeContext(attributes.data())) return nullptr;
    ALCint rate = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    result->sampleRate_ = rate;
    return result;
}

std::unique_ptr<AudioDevice> AudioDevice::openLoopback(int sampleRate) {
    std::unique_ptr<AudioDevice> result(new AudioDevice);
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        log("audio: no loopback device; playing silently");
        return nullptr;
    }
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    // The functions come from an extension and are looked up by name at run time; the device is
    // opened only if all three were found.
    ALCdevice* device = openLoopback && supported && render ? openLoopback(nullptr) : nullptr;
    if (!device) {
        log("audio: the loopback device cannot be opened; playing silently");
        return nullptr;
    }
    result->device_ = device;
    if (!supported(device, sampleRate, ALC_STEREO_SOFT, ALC_SHORT_SOFT)) {
        log("audio: the loopback device cannot mix 16-bit stereo at %d Hz; playing silently", sampleRate);
        return nullptr;
    }
    std::vector<ALCint> attributes{ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                   ALC_SHORT_SOFT,           ALC_FREQUENCY,   sampleRate};
    addContextDefaults(device, attributes);
    if (!result->makeContext(attributes.data())) return nullptr;
    result->sampleRate_ = sampleRate;
    result->render_ = reinterpret_cast<Function>(render);
    return result;
}

bool AudioDevice::makeContext(const int* attributes) {
    ALCcontext* context = alcCreateContext(asDevice(device_), attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        log("audio: the sound device gives no context; playing silently");
        // The context is not yet in context_ at this point, so the destructor would not see it.
        if (context) alcDestroyContext(context);
        return false;
    }
    context_ = context;
    return true;
}

AudioDevice::~AudioDevice() {
    if (context_) {
        // A context has to stop being current before it is destroyed, and a device can be closed
        // only once its contexts are gone, hence the order.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(context_));
    }
    if (device_) alcCloseDevice(asDevice(device_));
}

void AudioDevice::render(std::int16_t* out, int frames) {
    // render_ is set only at the end of a successful openLoopback; on a device from open() this
    // call does nothing and leaves out untouched.
    if (!render_ || frames <= 0) return;
    reinterpret_cast<LPALCRENDERSAMPLESSOFT>(render_)(asDevice(device_), out, frames);
}

} // namespace engine
