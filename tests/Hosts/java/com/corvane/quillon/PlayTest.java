package com.corvane.quillon;

import java.awt.image.BufferedImage;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.stream.Stream;
import javax.imageio.ImageIO;

// Plays a book on a surface that the test makes current, as an app's GL view does, and drives it with
// the app's input: taps, a drag across a tap and a drag of an object, two fingers at once, a key, tilts
// and a shake, the background, resizes of the same aspect and of another, and a lost context. Each
// effect is read back from the surface's pixels or from the calls back.
// Arguments: the library's path, the test surface's and the app's assets folder. Exits with 0 when every check holds.
public final class PlayTest {
    private static final List<String> failures = new ArrayList<>();
    private static int width = 1136, height = 640;

    private static final int BLACK = 0x000000;
    private static final int RED = 0xc80000, GREEN = 0x00c800, BLUE = 0x0000c8, YELLOW = 0xc8c800;
    private static final int MAGENTA = 0xc800c8, CYAN = 0x00c8c8, WHITE = 0xc8c8c8, ORANGE = 0xc86400;
    private static final int GRAY = 0x646464, PICTURE_LEFT = 0xdc2828, PICTURE_RIGHT = 0x2828dc;
    private static final int TEAL = 0x008080, PURPLE = 0x6400c8, LIME = 0x64c800;

    // A book's own program: the picture it draws takes the colour of a uniform.
    private static final String VERTEX = "attribute vec4 a_position;\nattribute vec4 a_color;\n"
            + "attribute vec2 a_texCoord;\nuniform mat4 u_mvp;\n"
            + "void main() { gl_Position = u_mvp * a_position; }\n";
    private static final String FRAGMENT = "uniform vec4 tint;\nvoid main() { gl_FragColor = tint; }\n";

    private static void check(boolean condition, String what) {
        if (!condition) failures.add(what);
    }

    // ---- The book

    private static Map<String, Object> map(Object... keysAndValues) {
        Map<String, Object> map = new LinkedHashMap<>();
        for (int i = 0; i < keysAndValues.length; i += 2) map.put((String) keysAndValues[i], keysAndValues[i + 1]);
        return map;
    }

    private static final Map<String, Object> HIDE = map("type", "instant", "variation", "hide");

    private static Map<String, Object> trigger(String type, Object... keysAndActions) {
        Map<String, Object> trigger = map(keysAndActions);
        trigger.put("type", type);
        return trigger;
    }

    private static Map<String, Object> tap(Object... actions) {
        return trigger("tap", "tap_count", 1, "actions", List.of(actions));
    }

    // A rectangle of 0.1 x 0.15 of the stage, its middle at (x, y) of the stage, y up, with its one trigger
    // or interaction.
    private static Map<String, Object> rectangle(int tag, int colour, double x, double y, String kind,
            Map<String, Object> behaviour) {
        String rgb = ((colour >> 16) & 0xff) + " " + ((colour >> 8) & 0xff) + " " + (colour & 0xff);
        return map("type", "image", "tag", tag, "color", rgb, "position", map("x", x, "y", y),
                "size", map("width", 0.1, "height", 0.15), kind, List.of(behaviour));
    }

    private static Map<String, Object> rectangle(int tag, int colour, double x, double y, Map<String, Object> trigger) {
        return rectangle(tag, colour, x, y, "triggers", trigger);
    }

    private static final String BOOK = Plist.of(map("title", "Play", "pages", List.of(map(
            "objects", List.of(
                    rectangle(1, RED, 0.1, 0.7, tap(HIDE)),
                    rectangle(2, GREEN, 0.3, 0.7, trigger("remote", "key", "right", "actions", List.of(HIDE))),
                    rectangle(3, BLUE, 0.5, 0.7, trigger("tilt", "threshold", 30, "actions", List.of(HIDE))),
                    rectangle(4, YELLOW, 0.7, 0.7, trigger("shake", "actions",
                            List.of(HIDE, map("type", "vibrate", "duration", 0.3)))),
                    rectangle(5, MAGENTA, 0.9, 0.7, tap(HIDE)),
                    rectangle(6, CYAN, 0.1, 0.3, tap(HIDE)),
                    rectangle(7, WHITE, 0.3, 0.3, tap(HIDE)),
                    rectangle(8, ORANGE, 0.5, 0.3, tap(map("type", "global", "action", "screenshot", "name", "shot.png"))),
                    map("type", "image", "tag", 9, "image_path", "picture.png", "position", map("x", 0.7, "y", 0.3)),
                    rectangle(10, GRAY, 0.9, 0.3, tap(HIDE)),
                    map("type", "image", "tag", 11, "image_path", "picture.png", "position", map("x", 0.3, "y", 0.1),
                            "shader", map("vertex", "plain.vsh", "fragment", "tint.fsh", "uniforms", List.of(
                                    map("type", "vec4", "name", "tint", "value",
                                            map("value1", 0.0, "value2", 0.5, "value3", 0.5, "value4", 1.0))))),
                    map("type", "text", "tag", 12, "text", "Quillon", "font_size", 60, "text_color", "255 255 0",
                            "position", map("x", 0.5, "y", 0.9), "size", map("width", 0.4, "height", 0.1)),
                    rectangle(13, PURPLE, 0.1, 0.1, "interactions", map("type", "drag")),
                    rectangle(14, LIME, 0.9, 0.1, tap(HIDE))),
            "page_triggers", List.of(trigger("remote", "key", "up", "actions",
                    List.of(map("type", "global", "action", "close"))))))));

    // 64 x 64 points: its left half one colour, its right half another.
    private static byte[] picture() throws IOException {
        BufferedImage image = new BufferedImage(64, 64, BufferedImage.TYPE_INT_RGB);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) image.setRGB(x, y, x < 32 ? PICTURE_LEFT : PICTURE_RIGHT);
        }
        return BookServer.png(image);
    }

    // ---- The surface

    // The stage is the surface's width wide and 9/16 of that high, centred in the surface's height.
    private static double stageHeight() {
        return width * 9.0 / 16.0;
    }

    private static float px(double stageX) {
        return (float) (stageX * width);
    }

    private static float py(double stageY) {
        return (float) ((height - stageHeight()) / 2.0 + (1.0 - stageY) * stageHeight());
    }

    private static int at(double stageX, double stageY) {
        return TestSurface.pixel(Math.round(px(stageX)), Math.round(py(stageY)));
    }

    private static boolean near(int colour, int expected) {
        for (int shift = 0; shift <= 16; shift += 8) {
            if (Math.abs(((colour >> shift) & 0xff) - ((expected >> shift) & 0xff)) > 8) return false;
        }
        return true;
    }

    // The pixels of the text's box that show its yellow.
    private static int yellowInTitle() {
        int x = Math.round(px(0.3)), y = Math.round(py(0.97));
        int count = 0;
        for (int colour : TestSurface.pixels(x, y, Math.round(px(0.4)), Math.round(py(0.83)) - y)) {
            if (((colour >> 16) & 0xff) > 200 && ((colour >> 8) & 0xff) > 200 && (colour & 0xff) < 60) ++count;
        }
        return count;
    }

    private static void expectColour(double x, double y, int expected, String what) {
        int colour = at(x, y);
        check(near(colour, expected), what + String.format(": 0x%06x at (%.2f, %.2f), not 0x%06x", colour, x, y, expected));
    }

    // ---- The app's input

    private static void fingers(int phase, int[] ids, double[] stageXs, double[] stageYs) {
        float[] xs = new float[ids.length], ys = new float[ids.length];
        for (int i = 0; i < ids.length; ++i) {
            xs[i] = px(stageXs[i]);
            ys[i] = py(stageYs[i]);
        }
        switch (phase) {
            case 0 -> QuillonSurface.nativeTouchesBegin(ids, xs, ys);
            case 1 -> QuillonSurface.nativeTouchesMove(ids, xs, ys);
            case 2 -> QuillonSurface.nativeTouchesEnd(ids, xs, ys);
            default -> QuillonSurface.nativeTouchesCancel(ids, xs, ys);
        }
    }

    private static void tapAt(double x, double y) {
        fingers(0, new int[] {0}, new double[] {x}, new double[] {y});
        Frames.run(1);
        fingers(2, new int[] {0}, new double[] {x}, new double[] {y});
        Frames.run(2);
    }

    private static void key(int code) {
        QuillonSurface.nativeKey(code, true);
        QuillonSurface.nativeKey(code, false);
        Frames.run(2);
    }

    // The sensor's m/s2 in the surface's axes, gravity included.
    private static void accelerate(double xG, double yG, double zG) {
        final double g = 9.80665;
        QuillonSurface.nativeAccelerometer((float) (-xG * g), (float) (-yG * g), (float) (-zG * g));
        Frames.run(2);
    }

    // ---- The story

    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        System.load(args[1]);
        Path storage = Files.createTempDirectory("quillon-play-");
        try (BookServer server = new BookServer("play", BOOK, Map.of("picture.png", picture(),
                "plain.vsh", VERTEX.getBytes(StandardCharsets.UTF_8), "tint.fsh", FRAGMENT.getBytes(StandardCharsets.UTF_8)))) {
            check(TestSurface.open(width, height), "the test's surface is current");
            QuillonSurface.nativeInit(width, height, storage.toString(), args[2], true);
            play(server, storage);
        } finally {
            try (Stream<Path> paths = Files.walk(storage)) {
                for (Path path : paths.sorted(Comparator.reverseOrder()).toArray(Path[]::new)) Files.delete(path);
            }
        }
        if (!failures.isEmpty()) {
            for (String failure : failures) System.err.println("FAILED: " + failure);
            System.exit(1);
        }
        System.out.println("all checks hold");
    }

    private static void play(BookServer server, Path storage) throws Exception {
        server.launch("Play");
        check(Frames.until(() -> QuillonActivity.calls.contains("header Play | Page 1 of 1")),
                "the page comes: " + QuillonActivity.calls);
        Frames.run(90); // the cross-fade from the loading screen
        check(QuillonActivity.calls.contains("title-bar hidden"), "the book hides the title bar: " + QuillonActivity.calls);
        check(QuillonActivity.calls.contains("accelerometer on"), "a page that tilts switches the sensor on: " + QuillonActivity.calls);

        expectColour(0.1, 0.7, RED, "the page is drawn into the app's surface");
        expectColour(0.5, 0.7, BLUE, "the page is drawn into the app's surface");
        expectColour(0.9, 0.3, GRAY, "the page is drawn into the app's surface");
        expectColour(0.69, 0.3, PICTURE_LEFT, "the picture's left half");
        expectColour(0.71, 0.3, PICTURE_RIGHT, "the picture's right half");
        expectColour(0.5, 0.5, BLACK, "between the objects the page is black");
        expectColour(0.3, 0.1, TEAL, "the book's own program draws its picture");

        tapAt(0.1, 0.7);
        expectColour(0.1, 0.7, BLACK, "a tap hides the red rectangle");
        expectColour(0.3, 0.7, GREEN, "a tap on one object leaves the others");

        // Two fingers down together, moved in one event as a phone batches them, lifted one by one as a
        // phone reports them.
        fingers(0, new int[] {3}, new double[] {0.1}, new double[] {0.3});
        fingers(0, new int[] {4}, new double[] {0.3}, new double[] {0.3});
        Frames.run(1);
        fingers(1, new int[] {3, 4}, new double[] {0.102, 0.302}, new double[] {0.3, 0.3});
        fingers(2, new int[] {3}, new double[] {0.102}, new double[] {0.3});
        fingers(2, new int[] {4}, new double[] {0.302}, new double[] {0.3});
        Frames.run(2);
        expectColour(0.1, 0.3, BLACK, "two fingers at once tap the cyan rectangle");
        expectColour(0.3, 0.3, BLACK, "two fingers at once tap the white rectangle");

        // A finger that travels across the object is a drag, not a tap: the moves reach the engine.
        fingers(0, new int[] {7}, new double[] {0.87}, new double[] {0.7});
        for (int step = 1; step <= 10; ++step) {
            fingers(1, new int[] {7}, new double[] {0.87 + 0.006 * step}, new double[] {0.7});
            Frames.run(1);
        }
        fingers(2, new int[] {7}, new double[] {0.93}, new double[] {0.7});
        Frames.run(2);
        expectColour(0.9, 0.7, MAGENTA, "a drag across the magenta rectangle is no tap");
        tapAt(0.9, 0.7);
        expectColour(0.9, 0.7, BLACK, "a tap where the drag went hides it");

        dragObject();

        key(22);
        expectColour(0.3, 0.7, BLACK, "the remote's right key hides the green rectangle");

        accelerate(0.6, 0.0, -0.8);
        accelerate(0.0, 0.0, -1.0);
        expectColour(0.5, 0.7, BLACK, "a tilt of 54 degrees hides the blue rectangle");
        expectColour(0.7, 0.7, YELLOW, "a tilt is no shake");
        QuillonActivity.calls.clear();
        accelerate(-2.5, 0.0, -1.0);
        expectColour(0.7, 0.7, BLACK, "a shake hides the yellow rectangle");
        check(QuillonActivity.calls.contains("vibrate 0.30"), "the shake's vibration reaches the app: " + QuillonActivity.calls);

        tapAt(0.5, 0.3);
        Frames.run(3);
        String shot = storage.resolve("books/play/bookassets/shot.png").toString();
        check(QuillonActivity.calls.contains("image " + shot), "the screenshot's path reaches the app: " + QuillonActivity.calls);
        check(Files.size(Path.of(shot)) > 0, "the screenshot is written");

        // In the background no frame runs: what the surface holds stays.
        QuillonSurface.nativeBackground();
        TestSurface.paint(0.0f, 0.0f, 0.5f);
        Frames.run(5);
        expectColour(0.5, 0.5, 0x000080, "no frame is drawn in the background");
        Frames.skip(30_000_000_000L);
        QuillonSurface.nativeForeground();
        Frames.run(2);
        expectColour(0.5, 0.5, BLACK, "frames are drawn again in the foreground");
        expectColour(0.9, 0.3, GRAY, "the page is there again in the foreground");

        check(TestSurface.resize(568, 320), "the test's surface takes a new size");
        width = 568;
        height = 320;
        QuillonSurface.nativeResize(width, height);
        Frames.run(2);
        expectColour(0.9, 0.3, GRAY, "the page fills the resized surface");
        expectColour(0.68, 0.3, PICTURE_LEFT, "the picture is drawn at half size");
        expectColour(0.72, 0.3, PICTURE_RIGHT, "the picture is drawn at half size");

        int yellow = yellowInTitle();
        check(yellow > 50, "the text is drawn: " + yellow + " pixels");
        check(TestSurface.loseContext(), "the test's surface makes a new context");
        QuillonSurface.nativeContextRecreated(width, height);
        Frames.run(2);
        expectColour(0.9, 0.3, GRAY, "rectangles are drawn after a lost context");
        expectColour(0.68, 0.3, PICTURE_LEFT, "the picture's texture comes back after a lost context");
        expectColour(0.72, 0.3, PICTURE_RIGHT, "the picture's texture comes back after a lost context");
        expectColour(0.5, 0.5, BLACK, "the page is black after a lost context");
        int yellowAgain = yellowInTitle();
        check(Math.abs(yellowAgain - yellow) <= Math.max(5, yellow / 20),
                "the text's glyphs come back after a lost context: " + yellowAgain + " pixels, not " + yellow);
        expectColour(0.3, 0.1, TEAL, "the book's own program is built again after a lost context");

        badInput();
        offThread();
        screenshotAfterLoss(storage);
        otherAspect(server);

        QuillonActivity.calls.clear();
        key(19);
        check(QuillonActivity.calls.contains("close"), "the book's close reaches the app: " + QuillonActivity.calls);
        QuillonActivity.closeBook();
        Frames.run(5);
        // Frames after the close, on a display clock that leaps to either end of its range and back.
        QuillonSurface.nativeRender(Long.MAX_VALUE);
        QuillonSurface.nativeRender(Long.MIN_VALUE);
        Frames.run(2);
        check(QuillonActivity.calls.contains("accelerometer off"), "leaving the page switches the sensor off: " + QuillonActivity.calls);
    }

    // A finger lands on the purple rectangle, moves over several frames as a phone reports it and lifts:
    // the rectangle stands where the finger left it, its edges moved by the finger's way.
    private static void dragObject() {
        final double fromX = 0.1, fromY = 0.1, toX = 0.75, toY = 0.15;
        final int steps = 12;
        expectColour(toX, toY, BLACK, "nothing stands where the drag will end");
        fingers(0, new int[] {9}, new double[] {fromX}, new double[] {fromY});
        Frames.run(1);
        for (int step = 1; step <= steps; ++step) {
            double x = fromX + (toX - fromX) * step / steps, y = fromY + (toY - fromY) * step / steps;
            fingers(1, new int[] {9}, new double[] {x}, new double[] {y});
            Frames.run(1);
            if (step == steps / 2) expectColour(x, y, PURPLE, "the rectangle is under the finger halfway");
        }
        fingers(2, new int[] {9}, new double[] {toX}, new double[] {toY});
        Frames.run(2);
        expectColour(fromX, fromY, BLACK, "the dragged rectangle has left where it stood");
        expectColour(toX, toY, PURPLE, "the dragged rectangle stands where the finger lifted");
        // The rectangle is 0.1 wide and 0.15 high: its edges are 0.05 and 0.075 from the finger.
        expectColour(toX - 0.045, toY, PURPLE, "the dragged rectangle's left edge");
        expectColour(toX - 0.055, toY, BLACK, "the dragged rectangle's left edge");
        expectColour(toX + 0.045, toY, PURPLE, "the dragged rectangle's right edge");
        expectColour(toX + 0.055, toY, BLACK, "the dragged rectangle's right edge");
        expectColour(toX, toY + 0.07, PURPLE, "the dragged rectangle's top edge");
        expectColour(toX, toY + 0.08, BLACK, "the dragged rectangle's top edge");
        expectColour(toX, toY - 0.07, PURPLE, "the dragged rectangle's bottom edge");
        expectColour(toX, toY - 0.08, BLACK, "the dragged rectangle's bottom edge");
    }

    // A surface of another aspect. Mid-book the page keeps the layout it was launched with, but what is
    // drawn and what a finger touches still agree: a tap where the lime rectangle is drawn hides it. A
    // book launched on that surface takes its width and 9/16 of it in height, centred, with bands of
    // the page's black above and below, and its taps land on what the finger is over.
    private static void otherAspect(BookServer server) throws InterruptedException {
        Frames.run(90); // the screenshot's flash fades
        check(TestSurface.resize(960, 720), "the test's surface takes another aspect");
        width = 960;
        height = 720;
        QuillonSurface.nativeResize(width, height);
        Frames.run(2);
        int limeX = Math.round(px(0.9)), top = -1, bottom = -1;
        for (int y = 0; y < height; ++y) {
            if (!near(TestSurface.pixel(limeX, y), LIME)) continue;
            if (top < 0) top = y;
            bottom = y;
        }
        check(top >= 0, "the lime rectangle is drawn after the resize");
        if (top < 0) return;
        check(Math.abs(bottom - top + 1 - 81) <= 2, "the lime rectangle is 0.15 of a 540-pixel stage high: " + (bottom - top + 1));
        float middle = (top + bottom) / 2.0f;
        QuillonSurface.nativeTouchesBegin(new int[] {0}, new float[] {px(0.92)}, new float[] {middle});
        Frames.run(1);
        QuillonSurface.nativeTouchesEnd(new int[] {0}, new float[] {px(0.92)}, new float[] {middle});
        Frames.run(2);
        check(near(TestSurface.pixel(limeX, Math.round(middle)), BLACK), "after the resize a tap where the lime rectangle is drawn hides it");

        QuillonActivity.calls.clear();
        QuillonActivity.closeBook();
        Frames.run(2);
        server.launch("Play");
        check(Frames.until(() -> QuillonActivity.calls.contains("header Play | Page 1 of 1")),
                "the page comes again: " + QuillonActivity.calls);
        Frames.run(90);
        // The stage is 540 pixels high, from 90 to 630 pixels down the surface.
        check(Math.abs(py(1.0) - 90.0) < 0.01 && Math.abs(py(0.0) - 630.0) < 0.01, "the stage's place: " + py(1.0));
        expectColour(0.9, 0.1, LIME, "the page is laid out on the surface's new aspect");
        expectColour(0.1, 0.1, PURPLE, "the page is laid out on the surface's new aspect");
        expectColour(0.69, 0.3, PICTURE_LEFT, "the picture is drawn at the stage's new size");
        expectColour(0.71, 0.3, PICTURE_RIGHT, "the picture is drawn at the stage's new size");
        expectColour(0.3, 0.1, TEAL, "the book's own program draws at the new size");
        // The lime rectangle's edges, a few pixels within and without: 96 x 81 pixels about (864, 576).
        int[][] inside = {{820, 576}, {908, 576}, {864, 540}, {864, 612}};
        int[][] outside = {{812, 576}, {916, 576}, {864, 531}, {864, 621}};
        for (int[] point : inside) {
            int colour = TestSurface.pixel(point[0], point[1]);
            check(near(colour, LIME), String.format("the lime rectangle reaches (%d, %d): 0x%06x", point[0], point[1], colour));
        }
        for (int[] point : outside) {
            int colour = TestSurface.pixel(point[0], point[1]);
            check(near(colour, BLACK), String.format("the lime rectangle ends before (%d, %d): 0x%06x", point[0], point[1], colour));
        }
        // Nothing is drawn in the bands: below the lime rectangle and above the text.
        int[][] bands = {{864, 640}, {864, 680}, {864, 719}, {480, 0}, {480, 45}, {480, 85}};
        for (int[] point : bands) {
            int colour = TestSurface.pixel(point[0], point[1]);
            check(near(colour, BLACK), String.format("the band off the stage is empty at (%d, %d): 0x%06x", point[0], point[1], colour));
        }
        int yellow = yellowInTitle();
        check(yellow > 100, "the text is drawn at the new size: " + yellow + " pixels");

        tapAt(0.92, 0.14);
        expectColour(0.9, 0.1, BLACK, "on the new aspect a tap hides the lime rectangle under the finger");
        expectColour(0.1, 0.1, PURPLE, "the tap leaves the others");
    }

    // The screenshot's render texture is drawn into again after the lost context, and the file shows the
    // page.
    private static void screenshotAfterLoss(Path storage) throws IOException {
        Path shot = storage.resolve("books/play/bookassets/shot.png");
        Files.delete(shot);
        tapAt(0.5, 0.3);
        Frames.run(3);
        check(Files.exists(shot), "a screenshot after a lost context is written");
        if (!Files.exists(shot)) return;
        BufferedImage picture = ImageIO.read(shot.toFile());
        int left = picture.getRGB((int) (0.68 * picture.getWidth()), (int) (0.7 * picture.getHeight())) & 0xffffff;
        int right = picture.getRGB((int) (0.72 * picture.getWidth()), (int) (0.7 * picture.getHeight())) & 0xffffff;
        check(near(left, PICTURE_LEFT) && near(right, PICTURE_RIGHT),
                String.format("the screenshot after a lost context shows the picture: 0x%06x, 0x%06x", left, right));
    }

    // What no app should send is refused; the page plays on.
    private static void badInput() {
        fingers(2, new int[] {42}, new double[] {0.9}, new double[] {0.3});
        fingers(1, new int[] {43}, new double[] {0.9}, new double[] {0.3});
        fingers(3, new int[] {44}, new double[] {0.9}, new double[] {0.3});
        QuillonSurface.nativeTouchesBegin(null, null, null);
        QuillonSurface.nativeTouchesBegin(new int[] {5, 6}, new float[] {1f}, new float[] {1f, 2f, 3f});
        fingers(3, new int[] {5}, new double[] {0.0}, new double[] {0.0});
        QuillonSurface.nativeTouchesBegin(new int[] {8}, new float[] {Float.NaN}, new float[] {0f});
        QuillonSurface.nativeKey(9999, true);
        QuillonSurface.nativeAccelerometer(Float.NaN, Float.POSITIVE_INFINITY, 0f);
        QuillonSurface.nativeResize(0, 0);
        QuillonSurface.nativeResize(-5, 100);
        QuillonSurface.nativeResize(1 << 20, 1 << 20);
        Frames.run(2);
        expectColour(0.9, 0.3, GRAY, "a size that is no size leaves the surface as it was");
        expectColour(0.68, 0.3, PICTURE_LEFT, "a size that is no size leaves the surface as it was");
    }

    // Calls from another thread wait for the GL thread's next frame; a frame from there is not run.
    private static void offThread() throws InterruptedException {
        TestSurface.paint(0.0f, 0.5f, 0.0f);
        boolean[] downloaded = {false};
        Thread other = new Thread(() -> {
            QuillonSurface.nativeRender(1);
            fingers(0, new int[] {1}, new double[] {0.9}, new double[] {0.3});
            fingers(2, new int[] {1}, new double[] {0.9}, new double[] {0.3});
            downloaded[0] = BookManager.isBookDownloaded("play");
        });
        other.start();
        other.join();
        check(downloaded[0], "another thread is answered whether the book is on the device");
        expectColour(0.5, 0.5, 0x008000, "a frame from another thread is not run");
        Frames.run(2);
        expectColour(0.9, 0.3, BLACK, "a tap from another thread reaches the page on the GL thread");
    }

    private PlayTest() {}
}
