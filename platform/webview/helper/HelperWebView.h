// The web view of the helper process: a WebKitGTK view in a GtkPlug, driven by
// the editor's frames on descriptor 3 and answering with frames of its own.
// Every decision that matters (which pages load, what a resource holds) is
// asked of the editor; the helper only enforces what it is told and the rules
// that need no asking (no new windows, messages only from the current page).
#pragma once

#include "WebViewFrames.h"

#include <gtk/gtk.h>
#include <gtk/gtkx.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class HelperWebView
{
public:
    explicit HelperWebView (int channelFd);
    ~HelperWebView();

    // Runs the GTK main loop until the editor says quit or goes away.
    int run();

private:
    void handleFrame (const WebViewFrame& frame);
    void initialise (WebViewFrameReader& in);
    void send (const WebViewFrame& frame);
    void finishResource (WebViewFrameReader& in);
    void decideNavigation (WebViewFrameReader& in);
    void installPageScript();
    void stop();

    static gboolean onChannelReadable (gint fd, GIOCondition condition, gpointer self);
    static void onResourceRequest (WebKitURISchemeRequest* request, gpointer self);
    static gboolean onDecidePolicy (WebKitWebView*, WebKitPolicyDecision*, WebKitPolicyDecisionType, gpointer self);
    static GtkWidget* onCreateWindow (WebKitWebView*, WebKitNavigationAction*, gpointer);
    static void onLoadChanged (WebKitWebView*, WebKitLoadEvent, gpointer self);
    static gboolean onLoadFailed (WebKitWebView*, WebKitLoadEvent, gchar* uri, GError*, gpointer self);
    static void onScriptMessage (WebKitUserContentManager*, WebKitJavascriptResult*, gpointer self);
    static void onWebProcessTerminated (WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self);

    int fd;
    WebViewFrameSplitter splitter;
    guint channelWatch = 0;
    bool running = true;

    GtkWidget* plug = nullptr;
    WebKitWebView* view = nullptr;
    WebKitUserContentManager* content = nullptr;
    std::string scheme, pageScript;
    std::string testScript; // from TESSIVA_WEBVIEW_TEST_SCRIPT: tests only
    bool showErrorPages = false;

    // The current page's generation and the secret its script carries: a
    // message without the secret comes from a frame or page that is not ours.
    std::uint64_t generation = 0;
    std::string token;

    std::uint64_t nextRequestId = 1, nextDecisionId = 1;
    std::map<std::uint64_t, WebKitURISchemeRequest*> pendingResources;
    std::map<std::uint64_t, WebKitPolicyDecision*> pendingDecisions;
    std::vector<std::chrono::steady_clock::time_point> recentCrashes;
};
