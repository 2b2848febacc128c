// A provider's reply read as outside text: never more of it than can be
// parsed, and an error page shown as words, not markup.
import { MAX_CHARS } from './outsideJson.js';

// The body as text, or undefined once it passes maxChars (the rest is not
// read). Aborting the request aborts the read.
export async function readBoundedText(response, maxChars = MAX_CHARS) {
  const declared = Number(response.headers.get('content-length'));
  if (Number.isFinite(declared) && declared > maxChars * 4) {
    await response.body?.cancel();
    return undefined;
  }
  if (!response.body) return '';
  const reader = response.body.getReader();
  const decoder = new TextDecoder();
  let text = '';
  for (;;) {
    const { done, value } = await reader.read();
    text += decoder.decode(value, { stream: !done });
    if (text.length > maxChars) {
      await reader.cancel();
      return undefined;
    }
    if (done) return text;
  }
}

const ENTITIES = { amp: '&', lt: '<', gt: '>', quot: '"', apos: "'", nbsp: ' ', '#39': "'" };

// An HTML error page (a proxy's 502) as the words it shows; other text as it is.
export function plainText(text) {
  if (typeof text !== 'string' || !/<[a-zA-Z!/][^>]*>/.test(text)) return text;
  return text
    .replace(/<(script|style)[\s\S]*?<\/\1\s*>/gi, ' ')
    .replace(/<[^>]*>/g, ' ')
    .replace(/&(amp|lt|gt|quot|apos|nbsp|#39);/g, (_, name) => ENTITIES[name])
    .replace(/\s+/g, ' ')
    .trim();
}
