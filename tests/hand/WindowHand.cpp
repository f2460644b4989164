// window_hand GESTURE TITLE: a reader's hand on a real window of the display. It waits up to a minute for
// a top-level window with that title, then "close" presses the window's close button (the request to
// delete the window that a window manager sends on a click there), "escape" gives the window the
// keyboard and presses and releases Esc on it, and "pinch" waits for the page to come in, holds Ctrl and
// drags the mouse from 50 to 150 pixels right of the window's middle, then presses Esc. Exits 0 once the
// gesture is delivered, 1 when no such window came, 2 for bad arguments.

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

constexpr auto patience = std::chrono::seconds(60);

std::string titleOf(Display* display, Window window) {
    char* name = nullptr;
    if (!XFetchName(display, window, &name) || !name) return {};
    std::string title(name);
    XFree(name);
    return title;
}

Window findWindow(Display* display, const std::string& title) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        if (titleOf(display, children[i]) == title) found = children[i];
    }
    if (children) XFree(children);
    return found;
}

void pressClose(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
}

void pressEscape(Display* display, Window window) {
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XEvent event{};
    event.xkey.display = display;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.time = CurrentTime;
    event.xkey.same_screen = True;
    event.xkey.keycode = XKeysymToKeycode(display, XK_Escape);
    event.xkey.type = KeyPress;
    XSendEvent(display, window, True, KeyPressMask, &event);
    event.xkey.type = KeyRelease;
    XSendEvent(display, window, True, KeyReleaseMask, &event);
}

// Input as the display's own devices would give it, through the test extension.
void key(Display* display, KeySym symbol, bool pressed) {
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), pressed ? True : False, CurrentTime);
    XSync(display, False);
}

void pointerTo(Display* display, int x, int y) {
    XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
}

// Ctrl and the left button down right of the window's middle, ten steps further right, and both let go.
void pinchOpen(Display* display, Window window) {
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), attributes.width / 2,
                          attributes.height / 2, &x, &y, &child);
    // The title shows as the page is built: its second of cross-fade, when no touch counts, goes first.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    key(display, XK_Control_L, true);
    pointerTo(display, x + 50, y);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XSync(display, False);
    for (int step = 1; step <= 10; ++step)
        pointerTo(display, x + 50 + 10 * step, y);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    key(display, XK_Control_L, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

} // namespace

int main(int argc, char** argv) {
    const auto known = [](const std::string& gesture) {
        return gesture == "close" || gesture == "escape" || gesture == "pinch";
    };
    if (argc != 3 || !known(argv[1])) {
        std::fprintf(stderr, "usage: window_hand close|escape|pinch TITLE\n");
        return 2;
    }
    const std::string gesture = argv[1], title = argv[2];
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "window_hand: no display\n");
        return 1;
    }
    const auto deadline = std::chrono::steady_clock::now() + patience;
    Window window = 0;
    while (!(window = findWindow(display, title)) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (window) {
        if (gesture == "close") {
            pressClose(display, window);
        } else {
            if (gesture == "pinch") pinchOpen(display, window);
            pressEscape(display, window);
        }
        XSync(display, False);
    } else {
        std::fprintf(stderr, "window_hand: no window \"%s\" came\n", title.c_str());
    }
    XCloseDisplay(display);
    return window ? 0 : 1;
}
