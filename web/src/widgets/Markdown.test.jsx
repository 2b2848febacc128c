import { render } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { Markdown, parseBlocks, parseInline } from './Markdown.jsx';

function shown(text) {
  return render(<Markdown text={text} />).container.querySelector('.md');
}

describe('Markdown on hostile input', () => {
  it.each([
    ['a script tag', '<script>window.hacked = 1</script>'],
    ['an image with an error handler', '<img src=x onerror="window.hacked = 1">'],
    ['a javascript: link in Markdown', '[click me](javascript:window.hacked=1)'],
    ['a javascript: link in HTML', '<a href="javascript:window.hacked=1">click</a>'],
    ['HTML inside bold and code', '**<b onmouseover=alert(1)>x</b>** `<iframe src=//evil>`'],
    ['HTML in a list and a code block', '- <svg onload=alert(1)>\n```\n<script>alert(2)</script>\n```'],
  ])('shows %s as text and makes no element of it', (_, text) => {
    const root = shown(text);
    expect(root.querySelectorAll('script, img, a, iframe, svg, b').length).toBe(0);
    expect(root.querySelector('[href], [src], [onerror], [onload], [onmouseover]')).toBeNull();
    expect(window.hacked).toBeUndefined();
  });

  it('keeps the hostile text readable as it was written', () => {
    const root = shown('<script>alert(1)</script> and [x](javascript:alert(1))');
    expect(root.textContent).toBe('<script>alert(1)</script> and [x](javascript:alert(1))');
  });
});

describe('Markdown blocks', () => {
  it('turns a numbered line then a bulleted line into two lists', () => {
    expect(parseBlocks('1. one\n- two')).toEqual([
      { type: 'list', numbered: true, items: ['one'] },
      { type: 'list', numbered: false, items: ['two'] },
    ]);
    const root = shown('1) one\n* two');
    expect(root.querySelector('ol.md__list').textContent).toBe('one');
    expect(root.querySelector('ul.md__list').textContent).toBe('two');
  });

  it('takes the rest of the text as code after an unclosed fence', () => {
    expect(parseBlocks('intro\n```js\nlet a = 1;\n\n- not a list')).toEqual([
      { type: 'paragraph', text: 'intro' },
      { type: 'code', text: 'let a = 1;\n\n- not a list' },
    ]);
  });

  it('joins paragraph lines, splits on blank lines and reads CRLF', () => {
    expect(parseBlocks('a\r\nb\r\n\r\n  c')).toEqual([
      { type: 'paragraph', text: 'a\nb' },
      { type: 'paragraph', text: '  c' },
    ]);
    const root = shown('one\n\ntwo');
    expect([...root.querySelectorAll('p.md__p')].map((p) => p.textContent)).toEqual(['one', 'two']);
  });

  it('closes a fenced block and goes on after it', () => {
    const root = shown('   ```\ncode\n```\nafter');
    expect(root.querySelector('pre.md__pre').textContent).toBe('code');
    expect(root.querySelector('p.md__p').textContent).toBe('after');
  });

  it('needs a blank after the list mark', () => {
    expect(parseBlocks('-no\n1.no')).toEqual([{ type: 'paragraph', text: '-no\n1.no' }]);
  });
});

describe('Markdown inline', () => {
  it.each([
    ['bold, italic and code', 'a **b** *c* `d`', [['text', 'a '], ['bold', 'b'], ['text', ' '], ['italic', 'c'], ['text', ' '], ['code', 'd']]],
    ['bold text holding an asterisk', '**a*b**', [['text', '*'], ['italic', 'a'], ['text', 'b**']]],
    ['spaced asterisks', '2 * 3 * 4', [['text', '2 * 3 * 4']]],
    ['an empty code span', 'a `` b', [['text', 'a `` b']]],
    ['markers inside a code span', '`**x**`', [['code', '**x**']]],
    ['an unclosed italic', '*open', [['text', '*open']]],
  ])('reads %s', (_, text, parts) => {
    expect(parseInline(text).map((p) => [p.type, p.text])).toEqual(parts);
  });

  it('renders the inline parts as elements', () => {
    const root = shown('**bold** and *it* and `code`');
    expect(root.querySelector('strong').textContent).toBe('bold');
    expect(root.querySelector('em').textContent).toBe('it');
    expect(root.querySelector('code').textContent).toBe('code');
  });
});
