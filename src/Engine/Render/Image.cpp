/*
 * Turns PNG and JPEG bytes into rows of 8-bit pixels and back, with Image holding the pixels in
 * between. Loading picks a decoder by signature; the decoder fills a separate Decoded, which the
 * members take over only after success. Saving picks an encoder by extension, builds the complete
 * file in memory and only then touches the disk. JPEG failures travel by a jump, so the JPEG job
 * structs carry the reason back to the caller, which logs it.
 */
#include "Engine/Render/Image.h"

#include "Engine/Core/Limits.h"
#include "Engine/Core/Log.h"

#include <png.h>
// libjpeg's headers need size_t and FILE declared first.
#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

// Both sides are checked before the product, so width * height cannot overflow 64 bits by the time
// it is computed. The pixel count is a limit of its own: a picture can pass on each side and still
// be refused.
bool sizeAllowed(std::uint64_t width, std::uint64_t height, const std::string& name) {
    if (width == 0 || height == 0) {
        log("Picture %s has no pixels", name.c_str());
        return false;
    }
    if (width > static_cast<std::uint64_t>(limits::maxPictureSide) ||
        height > static_cast<std::uint64_t>(limits::maxPictureSide) ||
        width * height > static_cast<std::uint64_t>(limits::maxPicturePixels)) {
        log("Picture %s is %llu x %llu pixels, above the limit of %d a side", name.c_str(),
            static_cast<unsigned long long>(width), static_cast<unsigned long long>(height),
            limits::maxPictureSide);
        return false;
    }
    return true;
}

std::string lowerExtension(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes above 127. ".PNG" becomes ".png".
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

// The data takes the target's name only once it is completely written, so a failed write leaves an
// older file at that path as it was.
bool writeWholeFile(const std::string& path, const void* data, std::size_t size) {
    std::error_code error;
    const std::filesystem::path target(path);
    // A failure here is not reported by itself: without the folder the temporary file cannot be
    // opened, and that is logged below.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
    const std::string temporary = path + ".part";
    {
        // The stream lives in an inner block so that it is closed before the file is renamed.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            log("Cannot write %s", path.c_str());
            return false;
        }
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        // Flushing pushes buffered bytes out now, so a full disk shows up here and not unnoticed
        // in the destructor.
        if (!out.flush()) {
            log("Cannot write %s", path.c_str());
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::filesystem::rename(temporary, target, error);
    if (error) {
        log("Cannot write %s: %s", path.c_str(), error.message().c_str());
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

// ---- PNG, through libpng's simplified interface, which keeps its error handling inside.

struct Decoded {
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    Image::Format format = Image::Format::RGBA8;
};

bool decodePng(const unsigned char* data, std::size_t size, const std::string& name, Decoded& out) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        log("Picture %s is not a readable PNG: %s", name.c_str(), image.message);
        png_image_free(&image);
        return false;
    }
    // The header has been read but no pixel memory taken yet, so an oversized picture is turned
    // away cheaply. The early exits free the image because libpng still holds its reading state.
    if (!sizeAllowed(image.width, image.height, name)) {
        png_image_free(&image);
        return false;
    }
    const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // Setting the format asks libpng to convert: palette, grey and 16-bit files all come out as
    // 8-bit RGB or RGBA. It must come before PNG_IMAGE_SIZE, which reads it: 3 x 2 pixels take 24
    // bytes as RGBA and 18 as RGB.
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without padding, which getPixel and flipVertically count
    // on. On success libpng releases its own state, so no free follows.
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        log("Picture %s is a damaged PNG: %s", name.c_str(), image.message);
        png_image_free(&image);
        return false;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.format = alpha ? Image::Format::RGBA8 : Image::Format::RGB8;
    return true;
}

bool encodePng(const Image& picture, std::vector<std::uint8_t>& out) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.getWidth());
    image.height = static_cast<png_uint_32>(picture.getHeight());
    image.format = picture.getFormat() == Image::Format::RGBA8 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    // Room for the largest file the picture can make, so that it is encoded once: asking for the size
    // first would encode it twice.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    out.resize(size);
    // size goes in as the room available and comes back as the bytes used; the second resize trims
    // the vector to that.
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, picture.getData().data(), 0, nullptr)) {
        log("Cannot encode a PNG: %s", image.message);
        return false;
    }
    out.resize(size);
    return true;
}

// ---- JPEG. libjpeg reports errors by a jump; the functions that set the jump point hold nothing with a
// destructor, and everything they change lives in the caller's frame.

struct JpegErrors {
    // Has to stay the first member: the callbacks receive only info->err, a pointer to this field,
    // and cast it back to JpegErrors.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    bool truncated = false;
    bool tooManyScans = false;
    char message[JMSG_LENGTH_MAX] = {};
};

// libjpeg requires that this never returns. The text is formatted before the jump because the
// decoder or encoder is destroyed right after it, while message outlives both.
void jpegErrorExit(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings stay quiet, except that a file cut short is a failure, not a picture padded with grey.
void jpegMessage(j_common_ptr info, int level) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) errors->truncated = true;
}

// Called as the decoder works through the file. A progressive file may hold any number of scans, each a
// pass over every block of the picture however few bytes it takes, so a few kilobytes could keep the
// decoder busy for seconds: past the limit the decoding stops, before the pixels are allocated.
void jpegProgress(j_common_ptr info) {
    // The cast holds because this callback is installed only on decoders. A file with exactly the
    // limit of scans still passes.
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number <= limits::maxJpegScans) return;
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    errors->tooManyScans = true;
    std::longjmp(errors->jump, 1);
}

// Lives in decodeJpeg's frame, so the flags and the message can still be read after a jump has
// ended runJpegDecoding.
struct JpegDecoding {
    jpeg_decompress_struct info;
    JpegErrors errors;
    jpeg_progress_mgr progress{};
    bool sizeRefused = false;
    bool headerMissing = false;
};

bool runJpegDecoding(JpegDecoding& job, const unsigned char* data, std::size_t size, const std::string& name,
                     Decoded& out) {
    job.info.err = jpeg_std_error(&job.errors.manager);
    job.errors.manager.error_exit = jpegErrorExit;
    job.errors.manager.emit_message = jpegMessage;
    // setjmp returns 0 at first and 1 when a callback jumps back here. It has to come before
    // jpeg_create_decompress, which can already report an error.
    if (setjmp(job.errors.jump)) {
        jpeg_destroy_decompress(&job.info);
        return false;
    }
    jpeg_create_decompress(&job.info);
    // Set after jpeg_create_decompress, since that call zeroes the struct and keeps only a few
    // fields such as err.
    job.progress.progress_monitor = jpegProgress;
    job.info.progress = &job.progress;
    jpeg_mem_src(&job.info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&job.info, TRUE) != JPEG_HEADER_OK || job.errors.truncated) {
        job.headerMissing = true;
        jpeg_destroy_decompress(&job.info);
        return false;
    }
    if (!sizeAllowed(job.info.image_width, job.info.image_height, name)) {
        job.sizeRefused = true;
        jpeg_destroy_decompress(&job.info);
        return false;
    }
    // Must stand between reading the header, which chooses a default colour space, and starting
    // the decoder, which fixes it. Grey files thus also give three bytes a pixel.
    job.info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&job.info);
    const std::size_t stride = static_cast<std::size_t>(job.info.output_width) * 3;
    // The output size is known only after jpeg_start_decompress. That call also reads through the
    // scans of a progressive file, so one with too many has jumped away by now.
    out.pixels.resize(stride * job.info.output_height);
    while (job.info.output_scanline < job.info.output_height && !job.errors.truncated) {
        // Each row is decoded straight into its place: at 100 pixels wide the stride is 300, and
        // scanline 5 starts at byte 1500.
        JSAMPROW row = out.pixels.data() + stride * job.info.output_scanline;
        jpeg_read_scanlines(&job.info, &row, 1);
    }
    out.width = static_cast<int>(job.info.output_width);
    out.height = static_cast<int>(job.info.output_height);
    out.format = Image::Format::RGB8;
    // Finishing with rows still unread is an error in libjpeg, so a file cut short goes straight
    // to the destroy call. Finishing reads on to the end marker and may itself set truncated,
    // hence the second look at the flag in the return.
    if (!job.errors.truncated) jpeg_finish_decompress(&job.info);
    jpeg_destroy_decompress(&job.info);
    return !job.errors.truncated;
}

bool decodeJpeg(const unsigned char* data, std::size_t size, const std::string& name, Decoded& out) {
    JpegDecoding job;
    if (runJpegDecoding(job, data, size, name, out)) return true;
    if (job.sizeRefused) return false; // already logged
    // Has its own branch because jpegProgress jumps without formatting a message, so
    // errors.message would be empty.
    if (job.errors.tooManyScans) {
        log("Picture %s has more than %d scans, above the limit", name.c_str(), limits::maxJpegScans);
        return false;
    }
    if (job.errors.truncated || job.headerMissing) {
        log("Picture %s is a truncated JPEG", name.c_str());
    } else {
        log("Picture %s is a damaged JPEG: %s", name.c_str(), job.errors.message);
    }
    return false;
}

// With buffer null and size 0, jpeg_mem_dest allocates the output itself and enlarges it as
// needed.
struct JpegEncoding {
    jpeg_compress_struct info;
    JpegErrors errors;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
};

bool runJpegEncoding(JpegEncoding& job, const Image& picture, const std::vector<std::uint8_t>& rgb) {
    job.info.err = jpeg_std_error(&job.errors.manager);
    job.errors.manager.error_exit = jpegErrorExit;
    job.errors.manager.emit_message = jpegMessage;
    if (setjmp(job.errors.jump)) {
        jpeg_destroy_compress(&job.info);
        return false;
    }
    jpeg_create_compress(&job.info);
    jpeg_mem_dest(&job.info, &job.buffer, &job.size);
    job.info.image_width = static_cast<JDIMENSION>(picture.getWidth());
    job.info.image_height = static_cast<JDIMENSION>(picture.getHeight());
    job.info.input_components = 3;
    job.info.in_color_space = JCS_RGB;
    // The order matters: the defaults depend on in_color_space, and they reset the quality, so
    // jpeg_set_quality has to follow.
    jpeg_set_defaults(&job.info);
    jpeg_set_quality(&job.info, 90, TRUE);
    jpeg_start_compress(&job.info, TRUE);
    const std::size_t stride = static_cast<std::size_t>(picture.getWidth()) * 3;
    while (job.info.next_scanline < job.info.image_height) {
        // libjpeg takes rows as writable pointers but only reads them.
        JSAMPROW row = const_cast<JSAMPLE*>(rgb.data() + stride * job.info.next_scanline);
        jpeg_write_scanlines(&job.info, &row, 1);
    }
    // Writes out the last bytes and stores the final buffer and size in the job; before this call
    // they do not describe the finished file.
    jpeg_finish_compress(&job.info);
    jpeg_destroy_compress(&job.info);
    return true;
}

bool encodeJpeg(const Image& picture, std::vector<std::uint8_t>& out) {
    std::vector<std::uint8_t> rgb;
    if (picture.getFormat() == Image::Format::RGB8) {
        rgb = picture.getData();
    } else {
        // Alpha is left out, not blended: a fully transparent pixel keeps its stored colour and
        // becomes opaque. Two RGBA pixels, 8 bytes, become 6.
        const auto& rgba = picture.getData();
        rgb.reserve(rgba.size() / 4 * 3);
        for (std::size_t i = 0; i < rgba.size(); i += 4)
            rgb.insert(rgb.end(), &rgba[i], &rgba[i] + 3);
    }
    JpegEncoding job;
    const bool done = runJpegEncoding(job, picture, rgb);
    if (done) out.assign(job.buffer, job.buffer + job.size);
    std::free(job.buffer);
    if (!done) log("Cannot encode a JPEG: %s", job.errors.message);
    return done;
}

} // namespace

bool Image::initWithImageFile(const std::string& path) {
    clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log("Picture %s cannot be opened", path.c_str());
        return false;
    }
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    return initWithImageData(bytes.data(), bytes.size(), path);
}

bool Image::initWithImageData(const unsigned char* data, std::size_t size, const std::string& name) {
    // Clearing first means that every failure below leaves an empty picture, not the previous one.
    clear();
    static constexpr unsigned char pngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Decoded decoded;
    bool done = false;
    // The size is tested before the bytes are compared, so short input is never read past its end.
    // Null data falls through to the last branch and is logged as neither format.
    if (data && size >= sizeof pngSignature && std::memcmp(data, pngSignature, sizeof pngSignature) == 0) {
        done = decodePng(data, size, name, decoded);
    } else if (data && size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff) {
        done = decodeJpeg(data, size, name, decoded);
    } else {
        log("Picture %s is neither PNG nor JPEG", name.c_str());
    }
    if (!done) return false;
    pixels_ = std::move(decoded.pixels);
    width_ = decoded.width;
    height_ = decoded.height;
    format_ = decoded.format;
    return true;
}

bool Image::initWithRawData(std::vector<std::uint8_t> pixels, int width, int height, Format format) {
    clear();
    const std::size_t bytesPerPixel = format == Format::RGBA8 ? 4 : 3;
    // The sides must be known to be positive before the casts, as a negative int would turn into a
    // huge count. A 2 x 2 RGB picture needs exactly 12 bytes.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * bytesPerPixel) {
        log("Raw picture of %d x %d pixels has %zu bytes", width, height, pixels.size());
        return false;
    }
    pixels_ = std::move(pixels);
    width_ = width;
    height_ = height;
    format_ = format;
    return true;
}

bool Image::saveToFile(const std::string& path) const {
    if (isEmpty()) {
        log("Cannot save an empty picture to %s", path.c_str());
        return false;
    }
    const std::string ext = lowerExtension(path);
    std::vector<std::uint8_t> encoded;
    bool done = false;
    if (ext == ".png") {
        done = encodePng(*this, encoded);
    } else if (ext == ".jpg" || ext == ".jpeg") {
        done = encodeJpeg(*this, encoded);
    } else {
        log("Cannot save %s: only .png and .jpg are written", path.c_str());
    }
    // The file is touched only when encoding succeeded, so a refused extension or a failed encoder
    // creates nothing.
    return done && writeWholeFile(path, encoded.data(), encoded.size());
}

// Outside the picture the answer is transparent black; an empty picture has sides of 0, so any
// position is outside. In an RGB picture 10 pixels wide, x = 2, y = 1 starts at byte (10 + 2) * 3
// = 36.
Color4B Image::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const std::size_t bpp = static_cast<std::size_t>(getBytesPerPixel());
    const std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * bpp;
    return {p[0], p[1], p[2], bpp == 4 ? p[3] : std::uint8_t{255}};
}

void Image::flipVertically() {
    const std::size_t stride = static_cast<std::size_t>(width_) * getBytesPerPixel();
    // Rows are swapped from both ends inwards. Of three rows, 0 and 2 change places and the middle
    // one stays; an empty picture starts with bottom at -1 and does nothing.
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(pixels_.begin() + top * stride, pixels_.begin() + (top + 1) * stride,
                         pixels_.begin() + bottom * stride);
    }
}

void Image::clear() {
    pixels_.clear();
    width_ = height_ = 0;
    format_ = Format::RGBA8;
}

} // namespace engine
