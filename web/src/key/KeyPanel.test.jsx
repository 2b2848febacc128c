import { fireEvent, render, screen, within } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { emptyKeyState } from '../bridge/spectrum.js';
import { KeyPanel } from './KeyPanel.jsx';

const A_MINOR_HEARD = [0.8, 0, 0.2, 0, 0.7, 0.1, 0, 0.2, 0.1, 1, 0, 0.1];
const result = (over = {}) => ({
  ...emptyKeyState, valid: true, index: 21, runnerUp: 0, correlation: 0.834, margin: 0.14, chroma: A_MINOR_HEARD, ...over,
});

function panel(props = {}) {
  const handlers = { onSeconds: vi.fn(), onDetect: vi.fn(), onUse: vi.fn(), onPick: vi.fn() };
  const view = render(
    <KeyPanel live={[]} state={emptyKeyState} seconds={10} picked={null} {...handlers} {...props} />,
  );
  return { ...view, ...handlers };
}

const detect = () => screen.getByRole('button', { name: /Detect key|Listening/ });
const columns = (container) => [...container.querySelectorAll('.chroma__col')];
const levels = (container) => columns(container).map((c) => Number(c.querySelector('.chroma__value').textContent));

describe('the Key panel', () => {
  it('shows only the progress while capturing, even over a valid old result', () => {
    const { container } = panel({ state: result({ capturing: true, progress: 0.426 }) });
    expect(detect().textContent).toBe('Listening… 43%');
    expect(detect().disabled).toBe(true);
    expect(detect().className).toContain('key-button--on');
    expect(screen.getByRole('progressbar').getAttribute('aria-valuenow')).toBe('43');
    expect(screen.getByText('Listening to the track…')).toBeTruthy();
    expect(container.querySelector('.keypanel__facts')).toBeNull();
    expect(container.querySelector('.chroma__legend')).toBeNull();
  });

  it.each([
    ['a capture that heard nothing says so and what to check', { valid: false }, 'Nothing was heard: no sound reached Tessiva while it listened. Check that Live is playing, that the part is not muted, and that Tessiva sits on the track that plays it, then press Detect key again.'],
    ['a capture that heard a key shows it', { valid: true, index: 21, runnerUp: 0, margin: 0.14, correlation: 0.8 }, null],
  ])('%s', (_, end, hint) => {
    const { container, rerender } = panel();
    const idle = container.querySelector('.keypanel__hint').textContent;
    const again = (state) => rerender(<KeyPanel live={[]} state={state} seconds={10} picked={null} onSeconds={vi.fn()} onDetect={vi.fn()} />);
    again({ ...emptyKeyState, capturing: true, progress: 0.5 });
    again({ ...emptyKeyState, capturing: false, progress: 1, ...end });
    expect(container.querySelector('.keypanel__hint')?.textContent ?? null).toBe(hint);
    // The next capture starts afresh.
    again({ ...emptyKeyState, capturing: true, progress: 0.1 });
    expect(container.querySelector('.keypanel__hint').textContent).toBe('Listening to the track…');
    expect(idle).toMatch(/^Play the part and press Detect key/);
  });

  it('starts a capture and sets its length', () => {
    const { onDetect, onSeconds, container } = panel({ seconds: 5, onPick: undefined });
    fireEvent.click(detect());
    expect(onDetect).toHaveBeenCalledTimes(1);
    const lengths = within(screen.getByRole('radiogroup', { name: 'Listen for' })).getAllByRole('radio');
    expect(lengths.map((b) => [b.textContent, b.getAttribute('aria-checked')])).toEqual([['5s', 'true'], ['10s', 'false'], ['20s', 'false']]);
    fireEvent.click(lengths[2]);
    expect(onSeconds).toHaveBeenCalledWith(20);
    expect(container.querySelector('.keypanel__hint').textContent)
      .toBe('Play the part and press Detect key: it listens for 5 seconds and names the key.');
  });

  it.each([
    [0.13, 'confident', 'Clear'],
    [0.06, 'likely', 'Likely'],
    [0.05, 'uncertain', 'Close call: could be C major'],
  ])('reads a margin of %s as %s', (margin, confidence, word) => {
    const { container } = panel({ state: result({ margin }) });
    expect(container.querySelector('.keypanel__confidence').className).toContain(`is-${confidence}`);
    expect(container.querySelector('.keypanel__word').textContent).toBe(word);
    expect(container.querySelector('.keypanel__meter-fill').style.width).toBe(`${Math.min(1, margin / 0.2) * 100}%`);
  });

  it('shows the result with its facts, the scale and the keys that mix with it', () => {
    const { container, onUse } = panel({ state: result(), picked: 12 });
    expect(container.querySelector('.keypanel__key').textContent).toBe('A minor8A');
    const facts = [...container.querySelectorAll('.keypanel__facts div')].map((d) => d.textContent);
    expect(facts).toEqual(['RelativeC major · 8B', 'Runner-upC major', 'Matchr = 0.83']);
    // Said once: no second line repeats the relative key, the runner-up and r.
    expect(container.textContent.match(/runner-up/gi)).toEqual(['Runner-up']);
    expect(container.textContent.match(/r ?= ?0\.83/g)).toEqual(['r = 0.83']);
    expect(container.querySelector('.keypanel__readout')).toBeNull();
    const use = screen.getByRole('button', { name: 'Use A minor' });
    expect(use.title).toBe('Harmony is in C minor: switch it back to the key heard');
    fireEvent.click(use);
    expect(onUse).toHaveBeenLastCalledWith(21);

    const mixes = within(screen.getByRole('group', { name: 'Keys that mix with it' })).getAllByRole('button');
    expect(mixes.map((b) => [b.textContent, b.title])).toEqual([
      ['7A D minor', 'Use D minor in Harmony'], ['9A E minor', 'Use E minor in Harmony'], ['8B C major', 'Use C major in Harmony'],
    ]);
    fireEvent.click(mixes[1]);
    expect(onUse).toHaveBeenLastCalledWith(16);

    // Percent of the loudest class, tonic and scale tones marked.
    expect(levels(container)).toEqual([80, 0, 20, 0, 70, 10, 0, 20, 10, 100, 0, 10]);
    const marks = columns(container).map((c) => c.className.match(/is-(tonic|in|out)/)[1]);
    expect(marks).toEqual(['in', 'out', 'in', 'out', 'in', 'in', 'out', 'in', 'out', 'tonic', 'out', 'in']);
    expect(columns(container).filter((c) => c.className.includes('chroma__col--sharp')).length).toBe(5);
    expect(container.querySelector('.chroma__scale').textContent).toBe('A minor: A · B · C · D · E · F · G');
  });

  it.each([
    ['Bb minor', 22, 'Bb minor: Bb · C · Db · Eb · F · Gb · Ab'],
    ['F# minor', 18, 'F# minor: F# · G# · A · B · C# · D · E'],
  ])('spells the scale of %s on its own side', (_, index, line) => {
    const { container } = panel({ state: result({ index }) });
    expect(container.querySelector('.chroma__scale').textContent).toBe(line);
  });

  it('marks the key in use and offers to set Harmony when there is no working key', () => {
    panel({ state: result(), picked: 21 });
    const inUse = screen.getByRole('button', { name: 'In use' });
    expect([inUse.disabled, inUse.title]).toEqual([true, 'Harmony and Generate already write in this key']);
    document.body.innerHTML = '';
    panel({ state: result(), picked: null });
    expect(screen.getByRole('button', { name: 'Use A minor' }).title).toBe('Set Harmony to this key and open it');
  });

  it('draws the live chroma when the result has not twelve values', () => {
    const live = [0, 0, 0, 0, 0, 0, 0, 0, 0.5, 0.25];
    const { container } = panel({ state: result({ chroma: A_MINOR_HEARD.slice(0, 11) }), live });
    expect(levels(container)).toEqual([0, 0, 0, 0, 0, 0, 0, 0, 100, 50, 0, 0]);
    const silent = panel({ state: emptyKeyState, live: [] });
    expect(levels(silent.container)).toEqual(new Array(12).fill(0));
  });

  it.each([
    ['an index of 24', { index: 24 }],
    ['a fractional index', { index: 9.5 }],
    ['a text index', { index: '21' }],
    ['a runner-up of -1', { runnerUp: -1 }],
  ])('shows no result for %s but the working key as the header does', (_, bad) => {
    const { container } = panel({ state: result(bad), picked: 16, workingKey: { key: 2, scaleId: 'dorian' } });
    expect(container.querySelector('.keypanel__facts')).toBeNull();
    expect(container.querySelector('.workkey__name').textContent).toBe('D dorian');
    expect(screen.getByText(/Or click a key on the wheel to set Harmony's key\.$/)).toBeTruthy();
  });
});
