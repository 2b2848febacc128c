# ---------------------------------------------------------------------------
# Browser commands: walking Live's browser, searching it and loading from it
# ---------------------------------------------------------------------------

BROWSER_ROOTS = ("instruments", "drums", "sounds", "audio_effects", "midi_effects", "plugins",
                 "max_for_live", "user_library", "packs", "samples")
# Live's main thread stops while the browser is walked: these keep a walk to
# a second or two.
BROWSER_SEARCH_LIMIT = 12000
BROWSER_URI_LIMIT = 30000


def _root_key(text):
    return str(text).strip().lower().replace(" ", "_")


def _browser_roots(browser):
    """[(key, root item)] of the roots this Live has, in table order. Only
    table names reach getattr."""
    roots = []
    for key in BROWSER_ROOTS:
        root = _prop(browser, key, None)
        if root is not None:
            roots.append((key, root))
    return roots


def _browser_item_record(item, path):
    return {
        "name": str(item.name),
        "path": path,
        "uri": str(_prop(item, "uri", "") or ""),
        "folder": bool(_prop(item, "is_folder", False)),
        "loadable": bool(_prop(item, "is_loadable", False)),
        "device": bool(_prop(item, "is_device", False)),
    }


def _positive_limit(params, default):
    limit = _int_arg(params, "limit", default)
    if limit < 1:
        raise ValueError("limit must be 1 or more, not %d" % limit)
    return limit


def _browser_at(browser, path):
    """(walked path, item) for a path of names below a root key; ("", None)
    for the roots themselves."""
    parts = [p for p in str(path).replace("\\", "/").split("/") if p.strip()]
    if not parts:
        return "", None
    key = _root_key(parts[0])
    item = _prop(browser, key, None) if key in BROWSER_ROOTS else None
    if item is None:
        raise LookupError("No browser root called %s (roots: %s)"
                          % (parts[0], ", ".join(sorted(BROWSER_ROOTS))))
    walked = [key]
    for part in parts[1:]:
        wanted = part.strip().lower()
        for child in item.children:
            name = str(child.name)
            if name.lower() == wanted:
                item = child
                walked.append(name)
                break
        else:
            raise LookupError("Nothing called %s in %s" % (part.strip(), "/".join(walked)))
    return "/".join(walked), item


def _breadth_first(start, limit, visit):
    """Walks the children of the (path, item) pairs of start, oldest first;
    visit(child, parent path) answers its path to queue it, or None to stop.
    At most limit children are looked at. Answers True when the walk ended
    with nothing left to look at."""
    pending = list(start)
    position = 0
    seen = 0
    while position < len(pending):
        path, item = pending[position]
        pending[position] = None  # looked at: let it go
        position += 1
        for child in _prop(item, "children", []):
            if seen >= limit:
                return False
            seen += 1
            child_path = visit(child, path)
            if child_path is None:
                return False
            pending.append((child_path, child))
    return True


class BrowserCommands(object):

    def _browser(self):
        return Live.Application.get_application().browser

    def _browse(self, params):
        limit = _positive_limit(params, 200)
        browser = self._browser()
        walked, item = _browser_at(browser, _text_arg(params, "path", ""))
        if item is None:
            return {"path": "", "items": [
                {"name": key, "path": key, "uri": "", "folder": True, "loadable": False,
                 "device": False} for key, _ in _browser_roots(browser)]}
        children = list(item.children)
        return {"path": walked, "total": len(children),
                "items": [_browser_item_record(child, "%s/%s" % (walked, child.name))
                          for child in children[:limit]]}

    def _search_browser(self, params):
        words = _text_arg(params, "query", "").lower().split()
        if not words:
            raise ValueError("query is required")
        limit = _positive_limit(params, 20)
        browser = self._browser()
        roots = _browser_roots(browser)
        if params.get("root") is not None:
            key = _root_key(params["root"])
            roots = [(k, r) for k, r in roots if k == key]
            if not roots:
                raise LookupError("No browser root called %s" % params["root"])
        found = []

        def visit(child, parent_path):
            # The name first: only a match costs Live the further reads.
            name = str(child.name)
            path = "%s/%s" % (parent_path, name)
            lowered = name.lower()
            if all(word in lowered for word in words) and _prop(child, "is_loadable", False):
                found.append(_browser_item_record(child, path))
                if len(found) >= limit:
                    return None
            return path

        walked_all = _breadth_first(roots, BROWSER_SEARCH_LIMIT, visit)
        return {"query": " ".join(words), "items": found,
                "complete": walked_all or len(found) >= limit}

    def _find_by_uri(self, uri):
        cache = self.__dict__.setdefault("_browser_uri_cache", {})
        if uri in cache:
            return cache[uri]
        found = []

        def visit(child, parent_path):
            if str(_prop(child, "uri", "") or "") == uri:
                found.append(child)
                return None
            return parent_path

        _breadth_first(_browser_roots(self._browser()), BROWSER_URI_LIMIT, visit)
        if not found:
            return None
        cache[uri] = found[0]
        return found[0]

    def _load_browser_item(self, params):
        track = self._track(params)
        replace = params.get("replace_device_index")
        target = None
        if replace is not None:
            index = _index_value(replace, "replace_device_index")
            target = _checked_index(track.devices, index,
                                    lambda: "Device %d does not exist on %s" % (index, track.name))
        browser = self._browser()
        path = _text_arg(params, "path", "").strip()
        uri = _text_arg(params, "uri", "").strip()
        item = None
        if path:
            try:
                item = _browser_at(browser, path)[1]
            except LookupError:
                item = None
        if item is None and uri:
            item = self._find_by_uri(uri)
        if item is None:
            raise LookupError("Nothing in Live's browser at %s"
                              % (path or uri or "(no path or uri)"))
        if not _prop(item, "is_loadable", False):
            raise ValueError("%s is a folder; browse into it and pick an item" % item.name)

        def aim_the_swap():
            if target is not None and browser.hotswap_target != target:
                browser.hotswap_target = target  # setting the current target again fails

        _load_onto(self._song, browser, track, item, aim_the_swap)
        return {"track": str(track.name), "loaded": str(item.name),
                "devices": [_describe_device(i, d) for i, d in enumerate(track.devices)]}

    BROWSER_COMMANDS = {
        "browse": _browse,
        "search_browser": _search_browser,
        "load_browser_item": _load_browser_item,
    }
