// chain_lint's levels[].match: a /pattern/flags the model wrote, or a whole
// name. The pattern is outside input run on the page's only thread, so it is
// bounded and refused when a repeat wraps another repeat ((a+)+), the shape
// that backtracks without end.
const LONGEST = 100;
const FLAGS = /^[imsu]*$/;

export const unusablePattern = (match) => `The pattern ${match} cannot be used: write at most ${LONGEST} characters, with the flags i, m, s or u only and no repeated group that repeats inside ((a+)+ and the like).`;

// The length of a repeat starting at i ("*", "+", "{2,}", "{1,3}"), with
// whether it repeats more than once; null when none starts there.
function repeatAt(source, i) {
  const c = source[i];
  if (c === '*' || c === '+') return { length: 1, many: true };
  if (c === '?') return { length: 1, many: false };
  if (c !== '{') return null;
  const m = /^\{(\d+)(,(\d*))?\}/.exec(source.slice(i));
  if (!m) return null;
  const many = m[2] !== undefined ? m[3] === '' || Number(m[3]) > 1 : Number(m[1]) > 1;
  return { length: m[0].length, many };
}

// True when some group that repeats holds a repeat.
export function nestsRepeats(source) {
  const open = [];
  let last = null; // what the previous atom was: {group: holds a repeat} or a plain atom
  for (let i = 0; i < source.length; i += 1) {
    const c = source[i];
    if (c === '\\') {
      i += 1;
      last = { holds: false };
      continue;
    }
    if (c === '[') {
      for (i += 1; i < source.length && source[i] !== ']'; i += 1) if (source[i] === '\\') i += 1;
      last = { holds: false };
      continue;
    }
    if (c === '(') {
      open.push(false);
      last = null;
      continue;
    }
    if (c === ')') {
      const holds = open.pop() ?? false;
      last = { holds };
      if (holds && open.length > 0) open[open.length - 1] = true;
      continue;
    }
    const repeat = repeatAt(source, i);
    if (repeat && last) {
      if (repeat.many && last.holds) return true;
      if (repeat.many && open.length > 0) open[open.length - 1] = true;
      i += repeat.length - 1;
      if (source[i + 1] === '?') i += 1; // a lazy repeat
      last = { holds: last.holds };
      continue;
    }
    last = { holds: false };
  }
  return false;
}

// (name) → bool for one levels entry's match.
export function levelMatcher(match) {
  const text = String(match ?? '');
  const slash = text.lastIndexOf('/');
  if (!(text.startsWith('/') && slash > 0)) {
    const wanted = text.trim().toLowerCase();
    return (name) => String(name).trim().toLowerCase() === wanted;
  }
  const source = text.slice(1, slash);
  const flags = text.slice(slash + 1) || 'i';
  if (text.length > LONGEST || !FLAGS.test(flags) || nestsRepeats(source)) throw new Error(unusablePattern(text));
  let pattern;
  try {
    pattern = new RegExp(source, flags);
  } catch {
    throw new Error(unusablePattern(text));
  }
  return (name) => pattern.test(String(name));
}
