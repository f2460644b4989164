package com.corvane.quillon;

// A GLES 2.0 context over an EGL pbuffer, current on the calling thread: the test's stand-in for the
// app's GL view (its native part is built with the test).
public final class TestSurface {
    public static native boolean open(int width, int height);

    public static native boolean resize(int width, int height);

    public static native boolean loseContext();

    // The colour at a pixel from the top left, as 0xRRGGBB.
    public static native int pixel(int x, int y);

    // The colours of a rectangle of pixels from its top left, row by row, as 0xRRGGBB.
    public static native int[] pixels(int x, int y, int width, int height);

    public static native void paint(float r, float g, float b);

    public static native void close();

    private TestSurface() {}
}
