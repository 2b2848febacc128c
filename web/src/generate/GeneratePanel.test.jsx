import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { renderProgression } from '../music/renderProgression.js';
import { scaleById } from '../music/scales.js';
import { GeneratePanel } from './GeneratePanel.jsx';

const keys = { index: 0, name: 'Keys', type: 'midi', colour: '#888888', devices: [], slots: 8, clips: [], drumRack: null };
const set = { tempo: 120, sigNum: 4, sigDen: 4, tracks: [keys], scenes: [], fetchedAt: 1 };
const scale = { root: 9, steps: scaleById('minor').steps, name: 'A minor' };
const progression = { name: 'Sad loop', render: renderProgression({ chords: ['i', 'VI', 'III'] }, 9, scaleById('minor'), 4) };

function panel(props = {}) {
  const handlers = { onWrite: vi.fn(), onHear: vi.fn(), onStop: vi.fn() };
  const all = {
    initialKind: 'arp', set, target: { track: 0, slot: 0, mode: 'session' }, source: null, sourceName: '', held: [57, 60, 64],
    canWrite: true, busy: false, hearing: false, heard: null, scale, destination: 'Keys · slot 1 · empty', progression: null, request: null,
    ...handlers, ...props,
  };
  const view = render(<GeneratePanel {...all} />);
  return { ...view, ...handlers, again: (more) => view.rerender(<GeneratePanel {...all} {...more} />) };
}

const tool = () => screen.getByRole('radiogroup', { name: 'Tool' }).querySelector('[aria-checked="true"]').textContent;
const about = (container) => container.querySelector('.generate__about').textContent;

describe('the Generate panel', () => {
  it('starts on the asked kind or Arp, and follows each new request from Harmony', () => {
    const { again } = panel({ initialKind: 'mixer' });
    expect(tool()).toBe('Arp');
    again({ request: { kind: 'bass', n: 1 } });
    expect(tool()).toBe('Bass');
    fireEvent.click(screen.getByRole('radio', { name: 'Fill' }));
    again({ request: { kind: 'piano', n: 2 } });
    expect(tool()).toBe('Fill');
    again({ request: { kind: 'bass', n: 3 } });
    expect(tool()).toBe('Bass');
  });

  it('counts bars in the quarter notes of the signature: a 6/8 bar is 3 beats', () => {
    const { onWrite } = panel({ set: { ...set, sigNum: 6, sigDen: 8 } });
    expect(screen.getByRole('button', { name: 'Write' }).title).toBe('Write it without playing: Arp Up 1/16 · 12 notes · 1 bar, to Keys · slot 1 · empty');
    fireEvent.click(screen.getByRole('radio', { name: 'Hats' }));
    fireEvent.click(screen.getByRole('button', { name: 'Write' }));
    expect(onWrite.mock.calls[0][0]).toMatchObject({ name: 'Hats 16ths', length: 6 });
  });

  it("plays over Harmony's progression, and writes it over the progression's length", () => {
    const { container, onWrite, again } = panel({ initialKind: 'lead', progression });
    expect(about(container)).toBe("A lead over Harmony's Sad loop, in A minor. Pick a slot with a chord clip to follow that instead.");
    expect(screen.queryByRole('radiogroup', { name: 'Bars' })).toBe(null);
    fireEvent.click(screen.getByRole('button', { name: 'Write & play' }));
    expect(onWrite).toHaveBeenCalledWith(expect.objectContaining({ name: 'Lead descending', length: 12 }), true);
    again({ progression: null });
    expect(screen.getByRole('radiogroup', { name: 'Bars' })).toBeTruthy();
  });

  it('hears the item, stops while hearing, and has only "Write envelope" for Smooth', () => {
    const { onHear, onStop, again } = panel();
    fireEvent.click(screen.getByRole('button', { name: 'Hear' }));
    const [notes, length] = onHear.mock.calls[0];
    expect([notes.length, length]).toEqual([16, 4]);
    again({ hearing: true });
    fireEvent.click(screen.getByRole('button', { name: 'Stop' }));
    expect(onStop).toHaveBeenCalled();
    fireEvent.click(screen.getByRole('radio', { name: 'Smooth' }));
    expect(screen.getAllByRole('button').filter((b) => /Write|Hear|Stop/.test(b.textContent)).map((b) => [b.textContent, b.disabled]))
      .toEqual([['Write envelope', true]]);
  });

  const NOTHING = 'Nothing to write: these settings give no notes. The line above says what the tool needs.';
  const NO_TARGET = 'Select a slot on a MIDI track in Live to hear or write';
  it.each([
    ['an Ornament without a melody', { initialKind: 'ornament' }, true, NOTHING],
    ['an Arp with no chord to play', { held: [] }, true, NOTHING],
    ['an Ornament and no target', { initialKind: 'ornament', canWrite: false }, true, NO_TARGET],
    ['an Arp of the held chord', {}, false, /^Write it without playing: Arp Up 1\/16/],
  ])('writes %s only when there is something to write', (_, props, disabled, title) => {
    panel(props);
    for (const name of ['Write', 'Write & play']) {
      expect(screen.getByRole('button', { name }).disabled).toBe(disabled);
    }
    expect(screen.getByRole('button', { name: 'Write' }).title).toMatch(title);
  });

  it("keeps the playhead on the heard item when the set is read again mid-audition", () => {
    const { container, onHear, again } = panel();
    fireEvent.click(screen.getByRole('button', { name: 'Hear' }));
    const [notes] = onHear.mock.calls[0];
    const heard = { notes, since: performance.now(), tempo: 120 };
    again({ hearing: true, heard });
    expect(container.querySelector('.clip__head')).not.toBe(null);
    // Every read of the set makes new track and device records.
    again({ hearing: true, heard, set: structuredClone(set) });
    expect(container.querySelector('.clip__head')).not.toBe(null);
  });
});
