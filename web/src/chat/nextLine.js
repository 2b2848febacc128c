// The reply's last line of suggestions ("Next: a | b | c"), which the view
// shows as chips instead of text.
const NEXT = /^[ \t]*\**next:?\**[ \t]+(.*)$/i;
const LEADING = /^[\s"'“”‘’*_-]+/;
const TRAILING = /[\s"'“”‘’*_.]+$/;

export function nextLine(text) {
  const whole = String(text ?? '');
  const trimmed = whole.trimEnd();
  const at = trimmed.lastIndexOf('\n');
  const match = NEXT.exec(trimmed.slice(at + 1));
  if (!match) return { body: whole, next: [] };
  const next = match[1].split('|')
    .map((part) => part.replace(LEADING, '').replace(TRAILING, ''))
    .filter((part) => part.length >= 2 && part.length <= 59)
    .slice(0, 3);
  if (next.length === 0) return { body: whole, next: [] };
  return { body: trimmed.slice(0, Math.max(at, 0)).trimEnd(), next };
}
