// tessiva-webview-helper: the web view of Tessiva's editor, run as a process
// of its own so that WebKitGTK 4.1 never shares a process with the framework.
// The editor starts it with its end of a socket pair as descriptor 3.
#include "HelperWebView.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

int main (int argc, char** argv)
{
    // WebKit's own processes must not inherit the channel: a page's renderer
    // could speak to the editor directly, and the editor would not see the
    // helper end until every one of them had ended too.
    const int channelFd = 3;
    fcntl (channelFd, F_SETFD, FD_CLOEXEC);

    // The page is drawn without GL (see HelperWebView): WebKit need not set up
    // EGL here to hand GL frames over, which costs a tenth of a second.
    setenv ("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 1);

    // GtkPlug exists only on X11.
    setenv ("GDK_BACKEND", "x11", 1);
    gdk_set_allowed_backends ("x11");

    // The editor may die without saying quit: follow it.
    prctl (PR_SET_PDEATHSIG, SIGTERM);
    signal (SIGPIPE, SIG_IGN);

    if (! gtk_init_check (&argc, &argv))
    {
        std::fprintf (stderr, "tessiva-webview-helper: cannot open the X display.\n");
        return 1;
    }
    HelperWebView helper (channelFd);
    return helper.run();
}
