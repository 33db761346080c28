// The lock states from the X server's keyboard indicators. Qt reports no lock state; on X11 the
// indicators of the core keyboard are Caps Lock (bit 0), Num Lock (bit 1) and Scroll Lock (bit 2).
#include <QGuiApplication>
#include <optional>

#if defined(VELT_HAVE_X11) && QT_CONFIG(xcb)
#define VELT_READ_X11_LOCKS
#include <X11/XKBlib.h>
#endif

std::optional<unsigned> KeyboardLockState() {
#ifdef VELT_READ_X11_LOCKS
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return std::nullopt;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) return std::nullopt;
    unsigned state = 0;
    if (XkbGetIndicatorState(display, XkbUseCoreKbd, &state) != 0) return std::nullopt;
    return state & 7u;
#else
    return std::nullopt;
#endif
}
