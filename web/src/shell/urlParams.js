// Query parameters of the page's address (the plug-in loads the page without
// any; they serve the browser preview and tests). Null when absent.
export function urlParam(name) {
  try {
    return new URLSearchParams(window.location.search).get(name);
  } catch {
    return null;
  }
}
