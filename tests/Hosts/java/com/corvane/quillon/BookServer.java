package com.corvane.quillon;

import com.sun.net.httpserver.HttpServer;
import java.awt.image.BufferedImage;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.nio.charset.StandardCharsets;
import java.util.Map;
import java.util.zip.ZipEntry;
import java.util.zip.ZipOutputStream;
import javax.imageio.ImageIO;

// Serves one book on the loopback interface, as a book's server does: its package, version and splash.
final class BookServer implements AutoCloseable {
    private final HttpServer server;
    private final String id;

    BookServer(String id, String description, Map<String, byte[]> files) throws IOException {
        this.id = id;
        server = HttpServer.create(new InetSocketAddress(InetAddress.getLoopbackAddress(), 0), 0);
        serve("/" + id + ".zip", packageOf(description, files));
        serve("/" + id + ".version", "1".getBytes(StandardCharsets.UTF_8));
        serve("/" + id + ".png", png(new BufferedImage(64, 36, BufferedImage.TYPE_INT_RGB)));
        server.start();
    }

    String url(String extension) {
        return "http://127.0.0.1:" + server.getAddress().getPort() + "/" + id + "." + extension;
    }

    // Launches the book through the activity's entry point, with both volumes full.
    void launch(String name) {
        QuillonActivity.launchBookWithID(id, name, url("zip"), url("version"), url("png"), 1f, 1f, true, true);
    }

    @Override
    public void close() {
        server.stop(0);
    }

    static byte[] png(BufferedImage picture) throws IOException {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        ImageIO.write(picture, "png", bytes);
        return bytes.toByteArray();
    }

    private static byte[] packageOf(String description, Map<String, byte[]> files) throws IOException {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        try (ZipOutputStream zip = new ZipOutputStream(bytes)) {
            zip.putNextEntry(new ZipEntry("bookassets/"));
            zip.closeEntry();
            zip.putNextEntry(new ZipEntry("bookassets/bookmap.plist"));
            zip.write(description.getBytes(StandardCharsets.UTF_8));
            zip.closeEntry();
            for (Map.Entry<String, byte[]> file : files.entrySet()) {
                zip.putNextEntry(new ZipEntry("bookassets/" + file.getKey()));
                zip.write(file.getValue());
                zip.closeEntry();
            }
        }
        return bytes.toByteArray();
    }

    private void serve(String path, byte[] body) {
        server.createContext(path, exchange -> {
            exchange.sendResponseHeaders(200, body.length);
            try (OutputStream out = exchange.getResponseBody()) {
                out.write(body);
            }
        });
    }
}
