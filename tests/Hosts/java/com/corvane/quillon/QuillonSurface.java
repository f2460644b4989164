package com.corvane.quillon;

// The drawing surface as the app's GL view drives it: every call on the view's GL thread, with the
// view's context current.
public final class QuillonSurface {
    public static native void nativeInit(int width, int height, String storagePath, String assetsPath,
            boolean loopbackSound);

    public static native void nativeResize(int width, int height);

    public static native void nativeContextRecreated(int width, int height);

    public static native void nativeRender(long displayNanos);

    public static native void nativeTouchesBegin(int[] ids, float[] xs, float[] ys);

    public static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);

    public static native void nativeTouchesEnd(int[] ids, float[] xs, float[] ys);

    public static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);

    public static native void nativeKey(int keyCode, boolean pressed);

    public static native void nativeAccelerometer(float x, float y, float z);

    public static native void nativeBackground();

    public static native void nativeForeground();

    private QuillonSurface() {}
}
