package com.corvane.quillon;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.Map;
import java.util.stream.Stream;

// Loads the engine's library into a real virtual machine and talks to it the way the app does.
// Arguments: the library's path and the test surface's. Exits with 0 when every check holds.
public final class BridgeTest {
    private static final List<String> failures = new ArrayList<>();

    private static void check(boolean condition, String what) {
        if (!condition) failures.add(what);
    }

    private static void book(Path books, String id, String description) throws IOException {
        Path assets = books.resolve(id).resolve("bookassets");
        Files.createDirectories(assets);
        Files.write(assets.resolve("bookmap.plist"), description.getBytes(StandardCharsets.UTF_8));
    }

    private static void removeTree(Path root) throws IOException {
        try (Stream<Path> paths = Files.walk(root)) {
            for (Path path : paths.sorted(Comparator.reverseOrder()).toArray(Path[]::new)) {
                Files.delete(path);
            }
        }
    }

    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        System.load(args[1]);
        Path storage = Files.createTempDirectory("quillon-jvm-");
        try {
            run(storage);
        } finally {
            removeTree(storage);
        }
        if (!failures.isEmpty()) {
            for (String failure : failures) System.err.println("FAILED: " + failure);
            System.exit(1);
        }
        System.out.println("all checks hold");
    }

    private static void run(Path storage) throws IOException, InterruptedException {
        // Without a current context, or with a size that is none, the engine does not start; a later
        // start that has both does.
        QuillonSurface.nativeInit(1136, 640, storage.toString(), null, true);
        check(TestSurface.open(1136, 640), "the test's surface is current");
        QuillonSurface.nativeInit(0, 640, storage.toString(), null, true);
        // Before the start a frame has nothing to run, and a resize or a lost context nothing to follow.
        QuillonSurface.nativeRender(1);
        QuillonSurface.nativeResize(100, 100);
        QuillonSurface.nativeContextRecreated(100, 100);
        check(!BookManager.isBookDownloaded("alpha"), "before the start no book is on the device");
        QuillonSurface.nativeInit(1136, 640, storage.toString(), null, true);
        QuillonSurface.nativeInit(1, 1, storage.toString(), null, true);
        Path books = storage.resolve("books");
        check(!BookManager.isBookDownloaded("alpha"), "nothing is on a new device");
        check(Files.isDirectory(books), "the books folder is made at first use");

        String plist = "<plist version=\"1.0\"><dict/></plist>";
        book(books, "alpha", plist);
        book(books, "beta", plist);
        book(books, "empty", "");
        book(books, "_hidden", plist);
        book(books, "Bücher 📚", plist);

        check(BookManager.isBookDownloaded("alpha"), "alpha is on the device");
        check(BookManager.isBookDownloaded("Bücher 📚"), "a book id beyond ASCII passes through");
        check(!BookManager.isBookDownloaded("empty"), "a book with an empty description is not on the device");
        check(!BookManager.isBookDownloaded("_hidden"), "a hidden book is not on the device");
        check(!BookManager.isBookDownloaded("missing"), "a missing book is not on the device");
        check(!BookManager.isBookDownloaded(null), "no id is no book");
        check(!BookManager.isBookDownloaded("\uD800alpha"), "half a surrogate pair is no book");

        BookManager.deleteBook("alpha");
        check(!Files.exists(books.resolve("alpha")), "deleteBook removes the book's folder");
        check(Files.exists(books.resolve("beta")), "deleteBook leaves the other books");
        BookManager.deleteBook("..");
        check(Files.exists(books.resolve("beta")), "deleteBook of .. removes nothing");

        BookManager.deleteAllBooks();
        check(!Files.exists(books.resolve("beta")), "deleteAllBooks removes every book");
        check(Files.exists(books.resolve("empty")), "deleteAllBooks leaves a folder that is not a book");
        check(Files.exists(books.resolve("_hidden")), "deleteAllBooks leaves a hidden folder");
        check(Files.isDirectory(books), "the books folder stays");

        // Input before a book is launched has nothing to reach.
        QuillonSurface.nativeTouchesBegin(new int[] {0}, new float[] {10f}, new float[] {10f});
        QuillonSurface.nativeTouchesEnd(new int[] {0}, new float[] {10f}, new float[] {10f});
        QuillonSurface.nativeKey(22, true);
        QuillonSurface.nativeAccelerometer(0f, 0f, 9.8f);
        QuillonSurface.nativeBackground();
        QuillonSurface.nativeForeground();
        Frames.run(3);
        check(QuillonActivity.calls.isEmpty(), "nothing calls back before a launch: " + QuillonActivity.calls);

        QuillonActivity.launchBookWithID("alpha", "Alpha", "http://127.0.0.1:9/alpha.zip",
                "http://127.0.0.1:9/alpha.version", "http://127.0.0.1:9/alpha.png", 0.5f, 0.25f, true, true);
        Frames.run(5);
        check(QuillonActivity.calls.size() >= 1
                        && QuillonActivity.calls.get(0).equals("header Loading... | Please Wait"),
                "the loading scene sends its header: " + QuillonActivity.calls);

        QuillonActivity.closeBook();
        Frames.run(2);

        playThenClose();
    }

    // One page whose picture is bound to a variable: its listener stays registered while the page lives.
    private static final String BOUND_BOOK = "<plist version=\"1.0\"><dict>"
            + "<key>title</key><string>Bound</string>"
            + "<key>variables</key><array><dict><key>variable</key><string>op</string>"
            + "<key>values</key><array><integer>200</integer></array></dict></array>"
            + "<key>pages</key><array><dict><key>objects</key><array><dict>"
            + "<key>type</key><string>image</string><key>color</key><string>200 0 0</string>"
            + "<key>opacity</key><string>{op}</string>"
            + "<key>position</key><dict><key>x</key><real>0.5</real><key>y</key><real>0.5</real></dict>"
            + "<key>size</key><dict><key>width</key><real>0.3</real><key>height</key><real>0.3</real></dict>"
            + "</dict></array></dict></array></dict></plist>";

    // The bound book played from a loopback server until its page is on screen, then closed by the host.
    // The library's state goes when the virtual machine ends after this, and the sanitizer watches it go.
    private static void playThenClose() throws IOException, InterruptedException {
        try (BookServer server = new BookServer("bound", BOUND_BOOK, Map.of())) {
            QuillonActivity.calls.clear();
            server.launch("Bound");
            String page = "header Bound | Page 1 of 1";
            check(Frames.until(() -> QuillonActivity.calls.contains(page)),
                    "the bound book's page comes: " + QuillonActivity.calls);
            Frames.run(10);
            QuillonActivity.closeBook();
            Frames.run(2);
        }
    }

    private BridgeTest() {}
}
