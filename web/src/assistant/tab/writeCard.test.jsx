import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { chordLane } from './writeCardModel.js';
import { SetPanel } from './SetPanel.jsx';
import { WriteCard } from './WriteCard.jsx';

afterEach(cleanup);

const track = (index, name, clips = [], extra = {}) => ({ index, name, type: 'midi', devices: [], slots: 8, clips, drumRack: null, ...extra });
const SET = {
  tempo: 124, sigNum: 4, sigDen: 4,
  tracks: [
    track(0, 'Kick', [{ slot: 0, name: 'Four on the floor' }]),
    track(1, 'Pads', [{ slot: 0, name: 'Am F C G' }, ...[1, 2, 3, 4, 5, 6, 7].map((slot) => ({ slot, name: `P${slot}` }))], { slots: 8 }),
    track(2, 'Keys', [{ slot: 0, name: 'Old' }]),
  ],
};
const FULL = { ...SET, tracks: SET.tracks.map((t) => (t.index === 1 ? { ...t, slots: 64, clips: Array.from({ length: 64 }, (_, slot) => ({ slot, name: `P${slot}` })) } : t)) };
const chord = (pitches, start) => pitches.map((pitch) => ({ pitch, start, duration: 4, velocity: 90 }));
const NOTES = [...chord([58, 62, 65], 0), ...chord([51, 55, 58], 4)];
const TAKEN = 'Slot 1 on Keys has a clip; say replace to overwrite it.';

function card(write, props = {}) {
  const actions = { undo: vi.fn(async () => 'Removed the clip.'), rewrite: vi.fn(async (w, o) => ({ ...w, id: 'w9', ok: true, slot: o.slot ?? w.slot })) };
  const onChange = vi.fn();
  const onHear = vi.fn();
  render(<WriteCard write={write} set={SET} onHear={onHear} onChange={onChange} actions={actions} {...props} />);
  return { actions, onChange, onHear };
}
const buttons = () => screen.queryAllByRole('button').map((b) => b.textContent);

describe('a write card', () => {
  it('for a session write: Written, the place, Hear and Undo', async () => {
    const { actions, onChange, onHear } = card({ id: 'w1', track: 2, slot: 3, name: 'Lift', length: 8, notes: NOTES, ok: true });
    expect(screen.getByText('Written')).toBeTruthy();
    expect(screen.getByText('Keys · slot 4 · 2 bars · 6 notes')).toBeTruthy();
    expect(buttons()).toEqual(['Hear', 'Undo']);
    expect(screen.getByRole('button', { name: 'Hear' }).title).toBe('Play it once through Keys, without writing it');
    fireEvent.click(screen.getByRole('button', { name: 'Hear' }));
    expect(onHear).toHaveBeenCalledWith(2, NOTES, 8);
    fireEvent.click(screen.getByRole('button', { name: 'Undo' }));
    await waitFor(() => expect(onChange).toHaveBeenCalledWith(null, 'Removed the clip.'));
    expect(actions.undo).toHaveBeenCalledTimes(1);
  });

  it('for an arrangement write: its bar, and no Undo', () => {
    card({ id: 'w1', track: 2, start: 36, name: 'Lift', length: 4, notes: NOTES, ok: true });
    expect(screen.getByText('Keys · bar 10 · 1 bar · 6 notes')).toBeTruthy();
    expect(buttons()).toEqual(['Hear']);
  });

  it.each([
    ['a later slot is empty', SET, 2, ['Hear', 'Replace slot 1…', 'Write to empty slot 2']],
    ['no later slot is empty', FULL, 1, ['Hear', 'Replace slot 1…']],
  ])('for a taken slot where %s', async (_, set, trackIndex, want) => {
    const name = set.tracks[trackIndex].name;
    const { actions, onChange } = card({ id: 'w2', track: trackIndex, slot: 0, name: 'Hook', length: 4, notes: NOTES, ok: false, error: TAKEN }, { set });
    expect(screen.getByText('Choose a slot')).toBeTruthy();
    expect(screen.getByText(`${name}'s slot 1 already has a clip`)).toBeTruthy();
    expect(screen.getByText(`It holds "${set.tracks[trackIndex].clips[0].name}". Hook is ready to write.`)).toBeTruthy();
    expect(buttons()).toEqual(want);
    expect(screen.queryByRole('alert')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Replace slot 1…' }));
    await waitFor(() => expect(onChange).toHaveBeenCalledTimes(1));
    expect(actions.rewrite.mock.calls[0][1]).toEqual({ replace: true });
  });

  it('writes to the empty slot, with every button off while it runs', async () => {
    let finish;
    const { actions, onChange } = card({ id: 'w2', track: 2, slot: 0, name: 'Hook', length: 4, notes: NOTES, ok: false, error: TAKEN });
    actions.rewrite.mockImplementation((w, o) => new Promise((resolve) => { finish = () => resolve({ ...w, ok: true, slot: o.slot }); }));
    fireEvent.click(screen.getByRole('button', { name: 'Write to empty slot 2' }));
    await waitFor(() => expect(screen.getAllByRole('button').every((b) => b.disabled)).toBe(true));
    finish();
    await waitFor(() => expect(onChange).toHaveBeenCalledWith(expect.objectContaining({ ok: true, slot: 1 })));
    expect(actions.rewrite.mock.calls[0][1]).toEqual({ slot: 1 });
  });

  it('for another failure: Didn\'t go in, the error and Try again; an action\'s failure shows its message', async () => {
    const { actions } = card({ id: 'w3', track: 2, slot: 4, name: 'Hook', length: 4, notes: [], ok: false, error: 'Track 2 is an audio track' });
    expect(screen.getByText("Didn't go in")).toBeTruthy();
    expect(screen.getByRole('alert').textContent).toBe('Track 2 is an audio track');
    expect(buttons()).toEqual(['Try again']);
    actions.rewrite.mockRejectedValue(new Error('Live is not answering'));
    fireEvent.click(screen.getByRole('button', { name: 'Try again' }));
    await waitFor(() => expect(screen.getByRole('alert').textContent).toBe('Live is not answering'));
  });

  it('once removed, says so with its note', () => {
    card(null, { removed: { id: 'w1', track: 1, slot: 2, name: 'Lift' }, note: 'Removed the clip.' });
    expect(screen.getByText('Removed the clip. "Lift" is no longer in Pads.')).toBeTruthy();
    cleanup();
    card(null, { removed: { id: 'w1', track: 1, slot: 2, name: '' } });
    expect(screen.getByText('Undone. The clip is no longer in Pads.')).toBeTruthy();
  });

  it('shows a drum part with its pad column and no chord lane', () => {
    const { container } = render(<WriteCard write={{ id: 'w4', track: 0, slot: 3, name: 'Fill', length: 4, notes: NOTES, ok: true }} set={SET} onHear={vi.fn()} onChange={vi.fn()} />);
    expect(container.querySelector('.write-card__chords')).toBeNull();
  });
});

describe('the chord lane', () => {
  it('names at most 8 chords with flats, never two alike in a row', () => {
    const roots = [58, 58, 51, 56, 56, 58, 51, 56, 58, 51, 56, 58];
    const notes = roots.flatMap((root, at) => chord([root, root + 4, root + 7], at * 4));
    const lane = chordLane(notes, 4);
    expect(lane.map((c) => c.name)).toEqual(['B♭', 'E♭', 'A♭', 'B♭', 'E♭', 'A♭', 'B♭', 'E♭']);
    expect(lane.slice(0, 3).map((c) => c.bar)).toEqual(['bar 1', 'bar 3', 'bar 4']);
    expect(chordLane(chord([63, 67, 70], 0), 4).map((c) => c.name)).toEqual(['E♭']);
  });
});

describe('the side panel', () => {
  const who = { ready: true, text: 'Tessiva Assistant · Claude Opus 5.5' };
  it('shows the target, key, tempo, time and what was written', () => {
    render(<SetPanel set={SET} targetLabel="Pads · slot 2 · empty" workingKey="A minor" written={[{ id: 'w1', track: 1, slot: 1, name: 'Lift' }, { id: 'w2', track: 2, start: 8, name: '' }]} who={who} />);
    expect(screen.getByText('Pads · slot 2 · empty')).toBeTruthy();
    expect(screen.getByText('124.0 BPM')).toBeTruthy();
    expect(screen.getByText('4/4')).toBeTruthy();
    expect(screen.getByRole('list').textContent).toBe('Lift Pads · slot 2Clip Keys');
    expect(screen.getByText(who.text)).toBeTruthy();
  });

  it('without a target, tempo or signature, and before any write', () => {
    render(<SetPanel set={{ tempo: 0, sigNum: 0, sigDen: 0, tracks: [] }} targetLabel="" workingKey="C major" written={[]} who={{ ready: false, text: 'Needs an Anthropic API key' }} />);
    expect(screen.getByText('Select a slot in Live')).toBeTruthy();
    expect(screen.getByText('–')).toBeTruthy();
    expect(screen.getByText('4/4')).toBeTruthy();
    expect(screen.getByText('Nothing yet. Hear a card first, then write it.')).toBeTruthy();
  });
});
