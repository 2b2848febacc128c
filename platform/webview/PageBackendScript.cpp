/*
 * Builds the page's side of the message channel as script text with the start data written into
 * it. In the page, emitEvent posts JSON text together with the token, and emitByBackend parses
 * what the native side sends and hands it to the listeners kept under that event id. It walks a
 * copy of the listener list, so a listener may remove itself while it is being called, and one
 * that throws does not stop the others.
 */
#include "PageBackendScript.h"

#include "JsonText.h"

namespace
{
// Messages go out as {token, message}: message is the JSON text of
// {eventId, payload}. Values with no JSON form travel as null. Events from the
// native side arrive through emitByBackend as JSON text.
const char* scriptBody = R"js((function (token) {
  'use strict';
  if (window.__JUCE__ !== undefined || !window.webkit || !window.webkit.messageHandlers) return;
  const channel = window.webkit.messageHandlers.tessiva;
  const listeners = new Map();
  let nextListenerId = 0;

  const asJson = (key, value) => {
    if (value === undefined || typeof value === 'function' || typeof value === 'symbol' || typeof value === 'bigint')
      return null;
    if (value instanceof ArrayBuffer || ArrayBuffer.isView(value) || (typeof Blob !== 'undefined' && value instanceof Blob))
      return null;
    return value;
  };
  const toJsonText = (value) => {
    try {
      return JSON.stringify(value, asJson);
    } catch (e) {
      // Arguments that cannot be written (a cycle): a call keeps its id
      // alone, which the native side answers with null.
      const id = value.payload !== null && typeof value.payload === 'object' ? value.payload.resultId : undefined;
      return JSON.stringify({ eventId: value.eventId, payload: Number.isInteger(id) ? { resultId: id } : null });
    }
  };

  const backend = Object.freeze({
    addEventListener(eventId, fn) {
      if (!listeners.has(eventId)) listeners.set(eventId, new Map());
      const id = nextListenerId++;
      listeners.get(eventId).set(id, fn);
      return [eventId, id];
    },
    removeEventListener(handle) {
      if (!Array.isArray(handle)) return;
      const forEvent = listeners.get(handle[0]);
      if (forEvent) forEvent.delete(handle[1]);
    },
    emitEvent(eventId, object) {
      channel.postMessage({ token, message: toJsonText({ eventId: String(eventId), payload: object }) });
    },
    emitByBackend(eventId, jsonText) {
      const forEvent = listeners.get(eventId);
      if (!forEvent) return;
      const payload = JSON.parse(jsonText);
      for (const fn of [...forEvent.values()]) {
        try { fn(payload); } catch (e) { console.error(e); }
      }
    },
  });

  Object.defineProperty(window, '__JUCE__', {
    value: Object.freeze({ backend, initialisationData: Object.freeze(JSON.parse(%INIT%)) }),
    writable: false,
    configurable: false,
    enumerable: false,
  });
}))js";
} // namespace

namespace pageBackendScript
{
// The result ends with the closing bracket of the function expression and does nothing until a
// call with the token follows it.
std::string make (const std::string& initialisationJson)
{
    std::string script (scriptBody);
    const std::string marker = "%INIT%";
    // The JSON is quoted once more because the script passes it to JSON.parse as a string:
    // {"a":[1]} goes in as "{\"a\":[1]}". The marker must stay in the script, since replace throws
    // when find returns npos. One replacement is made, so the same marker inside the data is left
    // as it is.
    script.replace (script.find (marker), marker.size(), jsonText::quoted (initialisationJson));
    return script;
}
} // namespace pageBackendScript
