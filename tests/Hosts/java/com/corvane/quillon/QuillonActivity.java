package com.corvane.quillon;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

// The host's activity as the engine sees it: two native entry points, and six static call-backs
// that write down what they receive.
public final class QuillonActivity {
    public static final List<String> calls = Collections.synchronizedList(new ArrayList<>());

    public static native void launchBookWithID(String bookId, String bookName, String packageUrl,
            String versionUrl, String splashUrl, float effectsVolume, float musicVolume,
            boolean narrationEnabled, boolean accelerometerAllowed);

    public static native void closeBook();

    public static void updateHeader(String title, String subtitle) {
        calls.add("header " + title + " | " + subtitle);
    }

    public static void close() {
        calls.add("close");
    }

    public static void setTitleBarHidden(boolean hidden) {
        calls.add(hidden ? "title-bar hidden" : "title-bar shown");
    }

    public static void saveImage(String path) {
        calls.add("image " + path);
    }

    public static void vibrate(float seconds) {
        calls.add(String.format(java.util.Locale.ROOT, "vibrate %.2f", seconds));
    }

    public static void setAccelerometerEnabled(boolean enabled) {
        calls.add(enabled ? "accelerometer on" : "accelerometer off");
    }

    private QuillonActivity() {}
}
