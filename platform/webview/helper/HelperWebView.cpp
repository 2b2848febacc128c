/*
 * Turns frames from the editor into WebKitGTK calls, and WebKit's signals back into frames, all on
 * the GTK main loop. The init frame builds the view and announces its plug; until then frames that
 * need a view are dropped. Resource requests and navigations are parked under a number, sent to
 * the editor, and completed when a reply with that number arrives. Each load that starts raises
 * the generation and changes the token, which together tie scripts and messages to the current
 * page. A quit frame, a closed channel or a failed write ends the loop through the same stop.
 */
#include "HelperWebView.h"

#include <glib-unix.h>
#include <libsoup/soup.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sys/random.h>
#include <sys/socket.h>

namespace
{
// Makes 32 hexadecimal characters from 16 random bytes, high half first: the byte 0xa7 becomes
// "a7". getrandom may return fewer bytes than asked or be interrupted, so the loop goes on until
// the buffer is full.
std::string freshToken()
{
    unsigned char bytes[16] {};
    std::size_t got = 0;
    while (got < sizeof (bytes))
    {
        const auto n = getrandom (bytes + got, sizeof (bytes) - got, 0);
        if (n > 0)
            got += (std::size_t) n;
    }
    static const char* digits = "0123456789abcdef";
    std::string token;
    for (auto b : bytes)
    {
        token.push_back (digits[b >> 4]);
        token.push_back (digits[b & 15]);
    }
    return token;
}

std::string quotedForScript (const std::string& text)
{
    // The token is hexadecimal: no escaping can be needed.
    return "\"" + text + "\"";
}

// The page is HTML, CSS and SVG with local storage: no media, sound, 3D,
// real-time communication or full screen. Left on, WebKit starts GStreamer and
// a GL context for the page's process, which costs start time and memory.
void disableWhatThePageNeverUses (WebKitSettings* settings)
{
    webkit_settings_set_hardware_acceleration_policy (settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    webkit_settings_set_enable_webgl (settings, FALSE);
    webkit_settings_set_enable_webaudio (settings, FALSE);
    webkit_settings_set_enable_media (settings, FALSE);
    webkit_settings_set_enable_mediasource (settings, FALSE);
    webkit_settings_set_enable_media_stream (settings, FALSE);
    webkit_settings_set_enable_media_capabilities (settings, FALSE);
    webkit_settings_set_enable_encrypted_media (settings, FALSE);
    webkit_settings_set_enable_webrtc (settings, FALSE);
    webkit_settings_set_enable_fullscreen (settings, FALSE);
    // Without the page cache, going back or forward loads the page anew rather than reviving one
    // kept in memory.
    webkit_settings_set_enable_page_cache (settings, FALSE);
    webkit_settings_set_enable_site_specific_quirks (settings, FALSE);
}
} // namespace

HelperWebView::HelperWebView (int channelFd) : fd (channelFd)
{
    // Hang-up and error are watched as well as input, so the editor's disappearance also reaches
    // the callback, where recv reports it.
    channelWatch = g_unix_fd_add (fd, (GIOCondition) (G_IO_IN | G_IO_HUP | G_IO_ERR), &HelperWebView::onChannelReadable, this);
}

HelperWebView::~HelperWebView()
{
    // Zero means the callback has already given up its source, which must not be removed a second
    // time.
    if (channelWatch != 0)
        g_source_remove (channelWatch);
    // Requests and decisions the editor never answered still hold the reference taken when they
    // were parked; decisions are also refused, so no navigation goes ahead without a yes.
    for (auto& [id, request] : pendingResources)
        g_object_unref (request);
    for (auto& [id, decision] : pendingDecisions)
    {
        webkit_policy_decision_ignore (decision);
        g_object_unref (decision);
    }
}

int HelperWebView::run()
{
    // If stop came first, the loop is not entered at all, since nothing would be left to end it.
    if (running)
        gtk_main();
    return 0;
}

void HelperWebView::stop()
{
    if (! running)
        return;
    // Cleared before quitting, so a frame loop further up the stack ends, later sends do nothing
    // and a second stop returns at once.
    running = false;
    if (gtk_main_level() > 0)
        gtk_main_quit();
}

void HelperWebView::send (const WebViewFrame& frame)
{
    // A frame that cannot be written means the channel is of no more use, so the helper ends.
    // Callers need no check of their own.
    if (running && ! writeWholeFrame (fd, frame.encode()))
        stop();
}

// Reads what has arrived, at most 64 KiB a call, and handles every frame completed by it. The
// buffer does not limit a frame's size: the splitter keeps a partial frame, so one of 150 kB is
// gathered over several calls.
gboolean HelperWebView::onChannelReadable (gint fd, GIOCondition, gpointer selfPointer)
{
    auto& self = *static_cast<HelperWebView*> (selfPointer);
    char buffer[65536];
    const auto n = ::recv (fd, buffer, sizeof (buffer), 0);
    // Returning G_SOURCE_REMOVE destroys the source, so its id is cleared here to keep the
    // destructor from removing it again.
    if (n <= 0)
    {
        // The editor is gone: nothing is left to show the page for.
        self.channelWatch = 0;
        self.stop();
        return G_SOURCE_REMOVE;
    }
    self.splitter.append (buffer, (std::size_t) n);
    // The flag is checked before each frame because handling one, such as quit, may stop the
    // helper; frames behind it are then left alone.
    while (self.running)
    {
        auto frame = self.splitter.next();
        if (! frame)
            break;
        self.handleFrame (*frame);
    }
    if (self.splitter.broken())
    {
        std::fprintf (stderr, "tessiva-webview-helper: the editor sent a frame too large to be one of ours.\n");
        self.stop();
    }
    return G_SOURCE_CONTINUE;
}

void HelperWebView::handleFrame (const WebViewFrame& frame)
{
    WebViewFrameReader in (frame.payload);
    switch (frame.type)
    {
        // Only the first init builds a view; a later one is ignored, as the existing view already
        // holds the handlers and settings.
        case WebViewFrameType::init:
            if (view == nullptr)
                initialise (in);
            break;
        case WebViewFrameType::navigate:
        {
            const auto url = in.readText();
            if (view != nullptr && ! in.failed())
                webkit_web_view_load_uri (view, url.c_str());
            break;
        }
        case WebViewFrameType::evaluate:
        {
            // A wanted generation of 0 suits whichever page is shown. With the page at generation
            // 3, a script for 2 is dropped, while one for 3 or 0 runs.
            const auto wanted = in.readInt();
            const auto script = in.readText();
            // A script meant for a page that has since gone is dropped.
            if (view != nullptr && ! in.failed() && (wanted == 0 || wanted == generation))
                webkit_web_view_evaluate_javascript (view, script.data(), (gssize) script.size(), nullptr, nullptr,
                                                     nullptr, nullptr, nullptr);
            break;
        }
        case WebViewFrameType::resourceReply:
            finishResource (in);
            break;
        case WebViewFrameType::navigationDecision:
            decideNavigation (in);
            break;
        case WebViewFrameType::ping:
            // Returns the same number it was sent, so the editor can match the answer to its ping.
            // It is sent from the GTK loop, so it also shows that the loop is turning.
            send (WebViewFrame { WebViewFrameType::pong, {} }.addInt (in.readInt()));
            break;
        case WebViewFrameType::quit:
            stop();
            break;
        default:
            break;
    }
}

// Builds the view in the order WebKit needs: data manager, context, content manager, then the
// view, which takes the last two at construction. The fields must be read in the order the editor
// wrote them: colour, data folder, scheme, page script, flags.
void HelperWebView::initialise (WebViewFrameReader& in)
{
    const auto argb = (std::uint32_t) in.readInt();
    const auto dataFolder = in.readText();
    scheme = in.readText();
    pageScript = in.readText();
    // Only the lowest bit of the flags is looked at.
    showErrorPages = (in.readInt() & 1) != 0;
    // One check after all the reads covers every field; nothing has been created yet, so stopping
    // here leaves nothing to undo.
    if (in.failed())
    {
        stop();
        return;
    }

    // Without a private folder to keep it in, nothing of the page is kept.
    const auto cacheFolder = dataFolder + "/cache";
    auto* manager = dataFolder.empty() ? webkit_website_data_manager_new_ephemeral()
                                       : webkit_website_data_manager_new ("base-data-directory", dataFolder.c_str(),
                                                                          "base-cache-directory", cacheFolder.c_str(), nullptr);
    auto* context = webkit_web_context_new_with_website_data_manager (manager);
    g_object_unref (manager);
    // One page from memory-backed resources: no cache of other documents to keep.
    webkit_web_context_set_cache_model (context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);

    // The page's own process runs in WebKit's sandbox wherever bubblewrap is there to hold it.
    if (gchar* bwrap = g_find_program_in_path ("bwrap"))
    {
        // Must be set before the context starts its first web process, so it comes ahead of the
        // view.
        webkit_web_context_set_sandbox_enabled (context, TRUE);
        g_free (bwrap);
    }

    webkit_web_context_register_uri_scheme (context, scheme.c_str(), &HelperWebView::onResourceRequest, this, nullptr);
    auto* security = webkit_web_context_get_security_manager (context);
    // WebKit does not know this scheme, so it is told to treat it as secure, like https, and to
    // let requests to it follow the CORS rules.
    webkit_security_manager_register_uri_scheme_as_secure (security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled (security, scheme.c_str());

    content = webkit_user_content_manager_new();
    webkit_user_content_manager_register_script_message_handler (content, "tessiva");
    g_signal_connect (content, "script-message-received::tessiva", G_CALLBACK (&HelperWebView::onScriptMessage), this);

    view = WEBKIT_WEB_VIEW (g_object_new (WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, nullptr));
    // The view keeps its own reference to the context, so ours can go.
    g_object_unref (context);

    auto* settings = webkit_web_view_get_settings (view);
    webkit_settings_set_javascript_can_open_windows_automatically (settings, FALSE);
    webkit_settings_set_enable_developer_extras (settings, FALSE);
    disableWhatThePageNeverUses (settings);
    // Test seams: the page's console on standard output, and a script of the
    // test's own run in the top frame before the page.
    webkit_settings_set_enable_write_console_messages_to_stdout (settings, getenv ("TESSIVA_WEBVIEW_CONSOLE") != nullptr);
    if (const char* path = getenv ("TESSIVA_WEBVIEW_TEST_SCRIPT"))
    {
        gchar* text = nullptr;
        if (g_file_get_contents (path, &text, nullptr, nullptr))
            testScript = text;
        else
            std::fprintf (stderr, "The web view's test script %s cannot be read.\n", path);
        g_free (text);
    }

    // The colour arrives as 0xAARRGGBB, while GdkRGBA wants red, green, blue, alpha from 0 to 1:
    // 0xff0b1033 gives 11/255, 16/255, 51/255 and an alpha of 1.
    const GdkRGBA background { ((argb >> 16) & 0xff) / 255.0, ((argb >> 8) & 0xff) / 255.0, (argb & 0xff) / 255.0,
                               ((argb >> 24) & 0xff) / 255.0 };
    webkit_web_view_set_background_color (view, &background);

    g_signal_connect (view, "decide-policy", G_CALLBACK (&HelperWebView::onDecidePolicy), this);
    g_signal_connect (view, "create", G_CALLBACK (&HelperWebView::onCreateWindow), this);
    g_signal_connect (view, "load-changed", G_CALLBACK (&HelperWebView::onLoadChanged), this);
    g_signal_connect (view, "load-failed", G_CALLBACK (&HelperWebView::onLoadFailed), this);
    g_signal_connect (view, "web-process-terminated", G_CALLBACK (&HelperWebView::onWebProcessTerminated), this);

    // Puts a script in place before any navigation; each load that starts then replaces it with
    // one carrying a new token.
    installPageScript();

    // A plug made with id 0 has no socket yet; the editor embeds it by the window id sent below.
    // That frame goes last, when the view is ready to navigate.
    plug = gtk_plug_new (0);
    gtk_container_add (GTK_CONTAINER (plug), GTK_WIDGET (view));
    gtk_widget_show_all (plug);
    send (WebViewFrame { WebViewFrameType::plugReady, {} }.addInt ((std::uint64_t) gtk_plug_get_id (GTK_PLUG (plug))));
}

// Gives the next document a new token, passed as the argument of a call to the page script, so the
// script text must be an expression that can be called. Messages carrying the old token stop being
// accepted as soon as this has run.
void HelperWebView::installPageScript()
{
    token = freshToken();
    if (pageScript.empty())
        return; // no native integration: the page gets no backend
    const auto source = pageScript + "(" + quotedForScript (token) + ");";
    // The old script holds the old token, so it must go before the new one is added. This also
    // removes the test script, which is why that is added again each time.
    webkit_user_content_manager_remove_all_scripts (content);
    auto* script = webkit_user_script_new (source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                           WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script (content, script);
    webkit_user_script_unref (script);
    // Added after the page script, and both are injected at document start.
    if (! testScript.empty())
    {
        auto* test = webkit_user_script_new (testScript.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script (content, test);
        webkit_user_script_unref (test);
    }
}

void HelperWebView::onResourceRequest (WebKitURISchemeRequest* request, gpointer selfPointer)
{
    auto& self = *static_cast<HelperWebView*> (selfPointer);
    const auto id = self.nextRequestId++;
    // The answer comes long after this callback returns, so the request is kept alive by a
    // reference that finishResource or the destructor releases.
    g_object_ref (request);
    self.pendingResources[id] = request;
    const char* path = webkit_uri_scheme_request_get_path (request);
    self.send (WebViewFrame { WebViewFrameType::resourceRequest, {} }.addInt (id).addText (path != nullptr ? path : "/"));
}

void HelperWebView::finishResource (WebViewFrameReader& in)
{
    const auto id = in.readInt();
    const auto status = (guint) in.readInt();
    const auto mimeType = in.readText();
    const auto policy = in.readText();
    const auto body = in.readText();
    // An unknown number, such as a second reply to the same request, finds nothing and is ignored,
    // so a request is finished only once.
    const auto found = pendingResources.find (id);
    if (in.failed() || found == pendingResources.end())
        return;
    auto* request = found->second;
    pendingResources.erase (found);

    // The bytes are copied out of the local body, then owned in turn by the stream and the
    // response. Each reference of ours is dropped once the next owner has its own.
    auto* bytes = g_bytes_new (body.data(), body.size());
    auto* stream = g_memory_input_stream_new_from_bytes (bytes);
    g_bytes_unref (bytes);
    auto* response = webkit_uri_scheme_response_new (stream, (gint64) body.size());
    g_object_unref (stream);
    webkit_uri_scheme_response_set_status (response, status, status == 200 ? "OK" : "Not Found");
    if (! mimeType.empty())
        webkit_uri_scheme_response_set_content_type (response, mimeType.c_str());
    // Headers, when given, replace everything the response would say: the
    // content type goes among them too, so a fetch can read it.
    auto* headers = soup_message_headers_new (SOUP_MESSAGE_HEADERS_RESPONSE);
    if (! mimeType.empty())
        soup_message_headers_replace (headers, "Content-Type", mimeType.c_str());
    if (! policy.empty())
        soup_message_headers_append (headers, "Content-Security-Policy", policy.c_str());
    // The response takes ownership of the headers, so they are not freed here.
    webkit_uri_scheme_response_set_http_headers (response, headers);
    webkit_uri_scheme_request_finish_with_response (request, response);
    g_object_unref (response);
    g_object_unref (request);
}

// Returning TRUE says the decision is taken or will be; FALSE leaves it to WebKit's default
// handling.
gboolean HelperWebView::onDecidePolicy (WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                        gpointer selfPointer)
{
    auto& self = *static_cast<HelperWebView*> (selfPointer);
    switch (type)
    {
        case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
        {
            auto* action = webkit_navigation_policy_decision_get_navigation_action (WEBKIT_NAVIGATION_POLICY_DECISION (decision));
            const char* uri = webkit_uri_request_get_uri (webkit_navigation_action_get_request (action));
            const auto id = self.nextDecisionId++;
            // The extra reference lets the decision outlive this callback. The navigation waits
            // until decideNavigation uses or ignores it, without blocking the GTK loop.
            g_object_ref (decision);
            self.pendingDecisions[id] = decision;
            self.send (WebViewFrame { WebViewFrameType::navigationRequest, {} }.addInt (id).addText (uri != nullptr ? uri : ""));
            return TRUE;
        }
        case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
            webkit_policy_decision_ignore (decision);
            return TRUE;
        case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
            // Nothing is ever downloaded.
            if (! webkit_response_policy_decision_is_mime_type_supported (WEBKIT_RESPONSE_POLICY_DECISION (decision)))
            {
                webkit_policy_decision_ignore (decision);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

// Applies the editor's yes or no to the parked decision, then releases it. A malformed reply or an
// unknown number changes nothing, so a navigation is never allowed by accident of a bad frame.
void HelperWebView::decideNavigation (WebViewFrameReader& in)
{
    const auto id = in.readInt();
    const bool allow = in.readInt() != 0;
    const auto found = pendingDecisions.find (id);
    if (in.failed() || found == pendingDecisions.end())
        return;
    if (allow)
        webkit_policy_decision_use (found->second);
    else
        webkit_policy_decision_ignore (found->second);
    g_object_unref (found->second);
    pendingDecisions.erase (found);
}

GtkWidget* HelperWebView::onCreateWindow (WebKitWebView*, WebKitNavigationAction*, gpointer)
{
    return nullptr; // no page opens a window of its own
}

void HelperWebView::onLoadChanged (WebKitWebView* webView, WebKitLoadEvent event, gpointer selfPointer)
{
    auto& self = *static_cast<HelperWebView*> (selfPointer);
    if (event == WEBKIT_LOAD_STARTED)
    {
        // A new document is coming: it gets a new secret, and everything meant
        // for the old one is dropped from now on. The document cannot commit
        // before its resource is answered, which happens after this.
        ++self.generation;
        self.installPageScript();
        // Sent after the number and token have changed, so scripts the editor sends in reply with
        // this generation match the current page.
        self.send (WebViewFrame { WebViewFrameType::pageStarting, {} }.addInt (self.generation));
    }
    else if (event == WEBKIT_LOAD_FINISHED)
    {
        const char* uri = webkit_web_view_get_uri (webView);
        self.send (WebViewFrame { WebViewFrameType::loadFinished, {} }.addText (uri != nullptr ? uri : ""));
    }
}

gboolean HelperWebView::onLoadFailed (WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer selfPointer)
{
    auto& self = *static_cast<HelperWebView*> (selfPointer);
    self.send (WebViewFrame { WebViewFrameType::loadFailed, {} }
                   .addText (uri != nullptr ? uri : "")
                   .addText (error != nullptr && error->message != nullptr ? error->message : ""));
    // TRUE tells WebKit the failure is handled and keeps its own error page away; the editor hears
    // of the failure either way.
    return self.showErrorPages ? FALSE : TRUE;
}

void HelperWebView::onScriptMessage (WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer selfPointer)
{
    auto& self = *static_cast<HelperWebView*> (selfPointer);
    auto* value = webkit_javascript_result_get_js_value (result);
    if (! jsc_value_is_object (value))
        return;
    auto* token = jsc_value_object_get_property (value, "token");
    auto* message = jsc_value_object_get_property (value, "message");
    if (jsc_value_is_string (token) && jsc_value_is_string (message))
    {
        gchar* tokenText = jsc_value_to_string (token);
        // Compared with the member, not the local of the same name. Messages that fail the test
        // are dropped without an answer.
        if (self.token == tokenText)
        {
            // Taken as bytes with a length, so a zero character inside the message does not cut it
            // short.
            auto* bytes = jsc_value_to_string_as_bytes (message);
            gsize size = 0;
            const auto* data = g_bytes_get_data (bytes, &size);
            self.send (WebViewFrame { WebViewFrameType::scriptMessage, {} }.addInt (self.generation).addBytes (data, size));
            g_bytes_unref (bytes);
        }
        g_free (tokenText);
    }
    g_object_unref (token);
    g_object_unref (message);
}

void HelperWebView::onWebProcessTerminated (WebKitWebView* webView, WebKitWebProcessTerminationReason reason, gpointer selfPointer)
{
    auto& self = *static_cast<HelperWebView*> (selfPointer);
    // Reported for every termination, including those that lead to no reload.
    self.send (WebViewFrame { WebViewFrameType::renderCrashed, {} });
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API)
        return;
    // A page that keeps crashing its renderer is not reloaded for ever.
    auto& recent = self.recentCrashes;
    const auto now = std::chrono::steady_clock::now();
    // Only reloads from the last 30 seconds count. After crashes at 0, 5 and 10 s, one at 20 s
    // finds three and is not reloaded; nor is it recorded, so one at 31 s would find only those at
    // 5 and 10 s and reload.
    recent.erase (std::remove_if (recent.begin(), recent.end(), [now] (auto t) { return now - t > std::chrono::seconds (30); }),
                  recent.end());
    if (recent.size() >= 3)
        return;
    recent.push_back (now);
    webkit_web_view_reload (webView);
}
