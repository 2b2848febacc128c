import { describe, expect, it } from 'vitest';
import { chatToMarkdown } from './chatMarkdown.js';
import { formatDuration, formatElapsed, formatTokens, toolLabel, turnMeta } from './chatFormat.js';
import { nextLine } from './nextLine.js';

describe('nextLine', () => {
  it.each([
    ['three parts become chips and the line is hidden', 'The fill is in.\n\nNext: Make it darker | A bass under it | "Another take".',
      { body: 'The fill is in.', next: ['Make it darker', 'A bass under it', 'Another take'] }],
    ['bold, no colon, any case, at most three', 'Done.\n**next** - _one_ | two | three | four',
      { body: 'Done.', next: ['one', 'two', 'three'] }],
    ['a trailing line break after the line', 'Done.\nNext: **Swap the kick** | \'Open the hats\'\n',
      { body: 'Done.', next: ['Swap the kick', 'Open the hats'] }],
    ['the line alone', 'Next: Humanise it', { body: '', next: ['Humanise it'] }],
    ['parts of 1 and 60 characters are dropped', `Ok.\nNext: a | ${'b'.repeat(60)} | ${'c'.repeat(59)}`,
      { body: 'Ok.', next: ['c'.repeat(59)] }],
  ])('%s', (_, text, expected) => {
    expect(nextLine(text)).toEqual(expected);
  });

  it.each([
    ['one part of one character', 'Ok.\nNext: x'],
    ['not the last line', 'Next: one | two\nand more'],
    ['Next inside a word', 'Ok.\nNextly: one | two'],
    ['no blank after it', 'Ok.\nNext:one|two'],
  ])('keeps the text whole with %s', (_, text) => {
    expect(nextLine(text)).toEqual({ body: text, next: [] });
  });
});

describe('chatToMarkdown', () => {
  it('writes the heading, the speakers, the replies without their Next line and the steps', () => {
    const messages = [
      { role: 'user', text: 'Write a fill' },
      { role: 'tool', id: 'call1', text: 'get_set', status: 'done', result: '{}' },
      { role: 'tool', id: 'call2', text: 'scan', status: 'running' },
      { role: 'tool', id: 'call3', text: 'drum_fill', status: 'failed', result: `Slot 1 has a clip; ${'x'.repeat(200)}` },
      { role: 'tool', id: 'call4', text: 'probe', status: 'failed' },
      { role: 'assistant', text: 'The slot is taken.\nNext: Replace it | Use slot 2', meta: 'GPT-5 · 2.0s' },
    ];
    expect(chatToMarkdown('Tessiva Assistant', 'Night Drive', messages)).toBe([
      '# Tessiva Assistant: Night Drive',
      '',
      '**You:** Write a fill',
      '',
      '- ✓ get_set',
      '- ✓ scan',
      `- ✗ drum_fill: ${`Slot 1 has a clip; ${'x'.repeat(200)}`.slice(0, 160)}`,
      '- ✗ probe',
      '**Tessiva Assistant:** The slot is taken.',
      '',
    ].join('\n'));
    expect(chatToMarkdown('A', 'S', [])).toBe('# A: S\n');
  });
});

describe('the chat formats', () => {
  it('writes tool names, durations, token counts and meta', () => {
    expect(toolLabel('chord_progression')).toBe('Chord progression');
    expect([0, 999.7, 1000, 6240, 59_949, 60_000, 65_400, 3_600_000].map(formatDuration))
      .toEqual(['0 ms', '999 ms', '1.0s', '6.2s', '59.9s', '1m 00s', '1m 05s', '60m 00s']);
    expect([0, 640, 999, 1000, 18_420].map(formatTokens)).toEqual(['0', '640', '999', '1.0k', '18.4k']);
    expect([0, 59_999, 60_000, 125_000].map(formatElapsed)).toEqual(['0s', '59s', '1:00', '2:05']);
    expect(turnMeta('Claude Opus 5.5', 6200, { input: 18_400, output: 640 })).toBe('Claude Opus 5.5 · 6.2s · 18.4k in / 640 out');
    expect(turnMeta('GPT-5', 800, { input: 0, output: 0 })).toBe('GPT-5 · 800 ms');
    expect(turnMeta('', 800, undefined)).toBe('800 ms');
  });
});
