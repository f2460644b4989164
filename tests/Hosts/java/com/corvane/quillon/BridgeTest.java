package com.corvane.quillon;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.stream.Stream;

// Loads the engine's library into a real virtual machine and talks to it the way the app does.
// Arguments: the library's path. Exits with 0 when every check holds.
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

    private static void run(Path storage) throws IOException {
        QuillonSurface.nativeInit(1136, 640, storage.toString());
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

        QuillonSurface.nativeRender(3);
        check(QuillonActivity.calls.isEmpty(), "nothing calls back before a launch: " + QuillonActivity.calls);

        QuillonActivity.launchBookWithID("alpha", "Alpha", "http://127.0.0.1:9/alpha.zip",
                "http://127.0.0.1:9/alpha.version", "http://127.0.0.1:9/alpha.png", 0.5f, 0.25f, true, true);
        QuillonSurface.nativeRender(5);
        check(QuillonActivity.calls.size() >= 1
                        && QuillonActivity.calls.get(0).equals("header Loading... | Please Wait"),
                "the loading scene sends its header: " + QuillonActivity.calls);

        QuillonActivity.closeBook();
        QuillonSurface.nativeRender(2);
    }

    private BridgeTest() {}
}
