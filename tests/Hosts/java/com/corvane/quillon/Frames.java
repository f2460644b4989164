package com.corvane.quillon;

import java.util.function.BooleanSupplier;

// The GL view's frames, on a display clock of 60 frames a second that the test moves on.
final class Frames {
    static final long FRAME_NANOS = 16_666_667L;
    private static long displayNanos = 5_000_000_000L;

    static void run(int count) {
        for (int i = 0; i < count; ++i) {
            displayNanos += FRAME_NANOS;
            QuillonSurface.nativeRender(displayNanos);
        }
    }

    // Frames until the condition holds, waiting a little between them for the network; false when it
    // never did.
    static boolean until(BooleanSupplier condition) throws InterruptedException {
        for (int i = 0; i < 1000 && !condition.getAsBoolean(); ++i) {
            run(1);
            Thread.sleep(5);
        }
        return condition.getAsBoolean();
    }

    // The display clock jumps, as after the app was held up.
    static void skip(long nanos) {
        displayNanos += nanos;
    }

    private Frames() {}
}
