import { fireEvent, render, screen, within } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { HarmonyPanel } from './HarmonyPanel.jsx';

const A_MINOR = { key: 9, scaleId: 'minor' };

function panel(props = {}) {
  const calls = { onHarmony: vi.fn(), onWrite: vi.fn(), onHear: vi.fn(), onStop: vi.fn(), onProgression: vi.fn(), onNext: vi.fn() };
  const view = render(
    <HarmonyPanel
      harmony={A_MINOR}
      detected={null}
      canWrite
      busy={false}
      hearing={false}
      heard={null}
      destination="Bass · slot 3 · empty"
      {...calls}
      {...props}
    />,
  );
  return { ...view, ...calls };
}

const button = (name) => screen.getByRole('button', { name });
const lastProgression = (onProgression) => onProgression.mock.calls.at(-1)[0];

describe('the Harmony panel', () => {
  it('hands the shell the render of the first suggestion, and writes and hears it', () => {
    const { onProgression, onWrite, onHear } = panel();
    const { name, render: shown } = lastProgression(onProgression);
    expect(name).toBe('Deep loop');
    expect(screen.getByRole('figure').getAttribute('aria-label')).toBe('Deep loop: Am7, Dm7, Am7, Em7');
    expect(button('Write & play').title).toBe('Write it and play it: Deep loop · 4 bars, to Bass · slot 3 · empty');
    expect(button('Hear').title).toBe('Play Deep loop once through the target track, without writing it');
    fireEvent.click(button('Write & play'));
    fireEvent.click(button('Hear'));
    expect(onWrite.mock.calls).toEqual([['Deep loop', 16, shown.notes, true]]);
    expect(onHear.mock.calls).toEqual([[shown.notes, 16]]);
  });

  it.each([[4, '4 bars'], [3, '5.33 bars'], [3.5, '4.57 bars']])('counts the bars of %s beats each in the write titles', (beatsPerBar, bars) => {
    panel({ beatsPerBar });
    expect(button('Write').title).toBe(`Write it without playing: Deep loop · ${bars}, to Bass · slot 3 · empty`);
  });

  it('says where to point Live without a writable target, and shows Stop while hearing', () => {
    const { onStop } = panel({ canWrite: false, hearing: true });
    for (const name of ['Stop', 'Write', 'Write & play']) {
      expect(button(name).title).toBe('Select a slot on a MIDI track in Live to hear or write');
    }
    expect([button('Write').disabled, button('Write & play').disabled]).toEqual([true, true]);
    fireEvent.click(button('Stop'));
    expect(onStop).toHaveBeenCalled();
    const chords = screen.getAllByTitle('Select a slot on a MIDI track in Live to hear chords');
    expect(chords.map((b) => b.disabled)).toEqual(Array(7).fill(true));
  });

  it('offers a detected key that differs, titled with where it came from', () => {
    const { onHarmony, rerender } = panel({ detected: { key: 10, scaleId: 'minor', source: 'from "Keys"' } });
    const use = button('Use Bb natural minor');
    expect(use.title).toBe('Use the key from "Keys"');
    fireEvent.click(use);
    expect(onHarmony).toHaveBeenCalledWith({ key: 10, scaleId: 'minor' });
    rerender(<HarmonyPanel harmony={A_MINOR} detected={{ key: 9, scaleId: 'minor', source: 'heard' }} onHarmony={onHarmony} onProgression={vi.fn()} />);
    expect(screen.queryByRole('button', { name: /^Use / })).toBeNull();
  });

  it('builds your progression from the grid, and goes back to the suggestions', () => {
    const { onProgression } = panel();
    fireEvent.click(screen.getByTitle('Add Am (i) to your progression'));
    fireEvent.click(screen.getByTitle('Add F (VI) to your progression'));
    fireEvent.click(screen.getByTitle('Add C (III) to your progression'));
    expect(lastProgression(onProgression).name).toBe('Your progression');
    const yours = within(screen.getByRole('complementary', { name: 'Progressions' }));
    fireEvent.click(yours.getAllByTitle('Remove this chord')[1]);
    expect(yours.getAllByTitle('Remove this chord').map((b) => b.textContent)).toEqual(['Am', 'C']);
    fireEvent.click(yours.getByTitle('Back to the suggestions'));
    expect(lastProgression(onProgression).name).toBe('Deep loop');
  });

  it('hands Next to Generate, and takes a next-section suggestion as the current one in its original form', () => {
    const { onNext, onProgression } = panel();
    // The grid's 7ths change the grid, not the progression.
    const head = document.querySelector('.harmony__chords-head');
    fireEvent.click(within(head).getByRole('button', { name: '7ths' }));
    expect(screen.getByTitle('Add Am7 (i7) to your progression')).toBeTruthy();
    expect(lastProgression(onProgression).name).toBe('Deep loop');
    fireEvent.click(screen.getByTitle('Every chord a seventh: warmer, jazzier, softer edges.'));
    expect(lastProgression(onProgression).name).toBe('Deep loop (7ths)');
    fireEvent.click(button('Bass under it'));
    fireEvent.click(button('Lead over it'));
    expect(onNext.mock.calls).toEqual([['bass'], ['lead']]);
    const next = screen.getByRole('group', { name: 'Next' });
    const chip = within(next).getByRole('button', { name: 'Two-chord sway' });
    expect(chip.title).toBe('Two chords, eight beats each, room for the groove. (Am7 F)');
    fireEvent.click(chip);
    expect(lastProgression(onProgression).name).toBe('Two-chord sway');
  });

  it('clears a search with Escape without letting the key go further, and says when nothing matches', () => {
    const outside = vi.fn();
    document.addEventListener('keydown', outside);
    panel();
    const search = screen.getByRole('searchbox', { name: 'Search the progressions by name, style or chord' });
    fireEvent.change(search, { target: { value: 'zzz' } });
    expect(screen.getByText(/No progression matches/).textContent).toBe('No progression matches “zzz”. Clear the filters');
    fireEvent.keyDown(search, { key: 'Escape' });
    expect(search.value).toBe('');
    fireEvent.keyDown(search, { key: 'Escape' }); // nothing to clear: it goes on
    expect(outside).toHaveBeenCalledTimes(1);
    document.removeEventListener('keydown', outside);
    const count = () => document.querySelector('.harmony__count').textContent;
    const total = count();
    fireEvent.change(search, { target: { value: 'epic' } });
    expect(count()).toBe(`1/${total}`);
    fireEvent.click(button('Clear the search'));
    expect(count()).toBe(total);
  });

  it('reads its fold flags once and writes them on every toggle', () => {
    window.localStorage.setItem('tessiva.harmony.side', '0');
    panel();
    const unfold = screen.getByTitle('Show the progressions');
    expect(unfold.textContent).toBe('›Progressions · Deep loop');
    fireEvent.click(unfold);
    expect(window.localStorage.getItem('tessiva.harmony.side')).toBe('1');
    fireEvent.click(button('Fold the progressions away'));
    expect(window.localStorage.getItem('tessiva.harmony.side')).toBe('0');

    const chords = button('Chords in A natural minor');
    expect(chords.getAttribute('aria-expanded')).toBe('true');
    fireEvent.click(chords);
    expect(chords.getAttribute('aria-expanded')).toBe('false');
    expect(window.localStorage.getItem('tessiva.harmony.chords')).toBe('0');
    expect(screen.queryByText('Click to hear, + to build your own')).toBeNull();
  });
});
