package com.corvane.quillon;

// The drawing surface that runs the engine's frames.
public final class QuillonSurface {
    public static native void nativeInit(int width, int height, String storagePath);

    public static native void nativeRender(int frames);

    private QuillonSurface() {}
}
