package com.corvane.quillon;

import com.sun.net.httpserver.HttpServer;
import java.awt.image.BufferedImage;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.stream.Stream;
import java.util.zip.ZipEntry;
import java.util.zip.ZipOutputStream;
import javax.imageio.ImageIO;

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

    private static byte[] packageOf(String description) throws IOException {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        try (ZipOutputStream zip = new ZipOutputStream(bytes)) {
            zip.putNextEntry(new ZipEntry("bookassets/"));
            zip.closeEntry();
            zip.putNextEntry(new ZipEntry("bookassets/bookmap.plist"));
            zip.write(description.getBytes(StandardCharsets.UTF_8));
            zip.closeEntry();
        }
        return bytes.toByteArray();
    }

    private static byte[] splashPicture() throws IOException {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        ImageIO.write(new BufferedImage(64, 36, BufferedImage.TYPE_INT_RGB), "png", bytes);
        return bytes.toByteArray();
    }

    private static void serve(HttpServer server, String path, byte[] body) {
        server.createContext(path, exchange -> {
            exchange.sendResponseHeaders(200, body.length);
            try (OutputStream out = exchange.getResponseBody()) {
                out.write(body);
            }
        });
    }

    // The bound book played from a loopback server until its page is on screen, then closed by the host.
    // The library's state goes when the virtual machine ends after this, and the sanitizer watches it go.
    private static void playThenClose() throws IOException {
        HttpServer server = HttpServer.create(new InetSocketAddress(InetAddress.getLoopbackAddress(), 0), 0);
        serve(server, "/bound.zip", packageOf(BOUND_BOOK));
        serve(server, "/bound.version", "1".getBytes(StandardCharsets.UTF_8));
        serve(server, "/bound.png", splashPicture());
        server.start();
        try {
            String base = "http://127.0.0.1:" + server.getAddress().getPort();
            QuillonActivity.calls.clear();
            QuillonActivity.launchBookWithID("bound", "Bound", base + "/bound.zip", base + "/bound.version",
                    base + "/bound.png", 1f, 1f, true, true);
            String page = "header Bound | Page 1 of 1";
            for (int i = 0; i < 1000 && !QuillonActivity.calls.contains(page); ++i) {
                QuillonSurface.nativeRender(1);
                Thread.sleep(5);
            }
            check(QuillonActivity.calls.contains(page), "the bound book's page comes: " + QuillonActivity.calls);
            QuillonSurface.nativeRender(10);
            QuillonActivity.closeBook();
            QuillonSurface.nativeRender(2);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        } finally {
            server.stop(0);
        }
    }

    private BridgeTest() {}
}
