package com.corvane.quillon;

// The host's companion class: asks about the books on the device.
public final class BookManager {
    public static native boolean isBookDownloaded(String bookId);

    public static native void deleteBook(String bookId);

    public static native void deleteAllBooks();

    private BookManager() {}
}
