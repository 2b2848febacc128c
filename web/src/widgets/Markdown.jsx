// A small Markdown subset for model replies: code blocks, lists, paragraphs,
// code spans, bold and italic. Everything reaches the page as React text, so
// no HTML (and no link) in the text is ever interpreted.

const FENCE = /^\s*```/;
const BULLET = /^\s*[-*]\s+(.*)$/;
const NUMBERED = /^\s*\d+[.)]\s+(.*)$/;
// Code span, bold without asterisks inside, italic opened by a non-blank.
const INLINE = /`([^`]+)`|\*\*([^*]+)\*\*|\*([^*\s][^*]*)\*/g;

function listKind(line) {
  if (NUMBERED.test(line)) return 'numbered';
  if (BULLET.test(line)) return 'bulleted';
  return null;
}

function itemText(line, kind) {
  return (kind === 'numbered' ? NUMBERED : BULLET).exec(line)[1];
}

export function parseBlocks(text) {
  const lines = String(text ?? '').replace(/\r\n/g, '\n').split('\n');
  const blocks = [];
  let i = 0;
  while (i < lines.length) {
    const line = lines[i];
    if (FENCE.test(line)) {
      const code = [];
      i += 1;
      while (i < lines.length && !FENCE.test(lines[i])) code.push(lines[i++]);
      i += 1; // the closing fence, when there is one
      blocks.push({ type: 'code', text: code.join('\n') });
      continue;
    }
    const kind = listKind(line);
    if (kind) {
      const items = [];
      while (i < lines.length && listKind(lines[i]) === kind) items.push(itemText(lines[i++], kind));
      blocks.push({ type: 'list', numbered: kind === 'numbered', items });
      continue;
    }
    if (line.trim() === '') {
      i += 1;
      continue;
    }
    const paragraph = [];
    while (i < lines.length && lines[i].trim() !== '' && !FENCE.test(lines[i]) && !listKind(lines[i])) {
      paragraph.push(lines[i++]);
    }
    blocks.push({ type: 'paragraph', text: paragraph.join('\n') });
  }
  return blocks;
}

export function parseInline(text) {
  const parts = [];
  let at = 0;
  for (const match of text.matchAll(INLINE)) {
    if (match.index > at) parts.push({ type: 'text', text: text.slice(at, match.index) });
    if (match[1] !== undefined) parts.push({ type: 'code', text: match[1] });
    else if (match[2] !== undefined) parts.push({ type: 'bold', text: match[2] });
    else parts.push({ type: 'italic', text: match[3] });
    at = match.index + match[0].length;
  }
  if (at < text.length) parts.push({ type: 'text', text: text.slice(at) });
  return parts;
}

function Inline({ text }) {
  return parseInline(text).map((part, i) => {
    if (part.type === 'code') return <code key={i} className="md__code">{part.text}</code>;
    if (part.type === 'bold') return <strong key={i}>{part.text}</strong>;
    if (part.type === 'italic') return <em key={i}>{part.text}</em>;
    return part.text;
  });
}

export function Markdown({ text }) {
  return (
    <div className="md">
      {parseBlocks(text).map((block, i) => {
        if (block.type === 'code') return <pre key={i} className="md__pre"><code>{block.text}</code></pre>;
        if (block.type === 'list') {
          const List = block.numbered ? 'ol' : 'ul';
          return (
            <List key={i} className="md__list">
              {block.items.map((item, j) => <li key={j}><Inline text={item} /></li>)}
            </List>
          );
        }
        return <p key={i} className="md__p"><Inline text={block.text} /></p>;
      })}
    </div>
  );
}
