import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { MessageArea } from './Toast.jsx';
import { useToast } from './useToast.js';

let api;
function Harness({ question, onUndo = () => {} }) {
  api = useToast();
  return <MessageArea question={question} onClearQuestion={() => {}} toast={api.toast} onUndo={onUndo} />;
}

const status = () => document.querySelector('.toast');

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('short-lived messages', () => {
  it.each([
    ['a success', true, undefined, 4000],
    ['a success with Undo', true, 2, 6000],
    ['a failure', false, undefined, 8000],
  ])('shows %s for its time', (_, ok, undo, ms) => {
    render(<Harness />);
    act(() => api.showToast(ok, 'Wrote "Bass idea" to Bass, slot 2.', undo));
    expect(status().getAttribute('role')).toBe('status');
    act(() => vi.advanceTimersByTime(ms - 1));
    expect(status()).toBeTruthy();
    act(() => vi.advanceTimersByTime(1));
    expect(status()).toBeNull();
  });

  it('replaces a message with the next one, which gets its own full time', () => {
    render(<Harness />);
    act(() => api.showToast(true, 'First'));
    act(() => vi.advanceTimersByTime(3000));
    act(() => api.showToast(false, 'Second'));
    expect(screen.getAllByRole('status')).toHaveLength(1);
    expect(status().textContent).toBe('Second');
    expect(status().className).toBe('toast toast--warn');
    act(() => vi.advanceTimersByTime(7999));
    expect(status().textContent).toBe('Second');
    act(() => vi.advanceTimersByTime(1));
    expect(status()).toBeNull();
  });

  it('offers Undo for a message with an undo count only, a part-way failure too', () => {
    const onUndo = vi.fn();
    render(<Harness onUndo={onUndo} />);
    act(() => api.showToast(false, 'Failed'));
    expect(screen.queryByRole('button', { name: 'Undo' })).toBeNull();
    act(() => api.showToast(false, 'Wrote "Riser"; the envelope failed', 1));
    expect(screen.getByRole('button', { name: 'Undo' })).toBeTruthy();
    act(() => api.showToast(true, 'Wrote', 0));
    expect(screen.queryByRole('button', { name: 'Undo' })).toBeNull();
    act(() => api.showToast(true, 'Wrote', 2));
    fireEvent.click(screen.getByRole('button', { name: 'Undo' }));
    expect(onUndo).toHaveBeenCalledWith({ ok: true, text: 'Wrote', undo: 2 });
  });

  it('restarts the entry of the same text shown again', () => {
    render(<Harness />);
    act(() => api.showToast(true, 'Same'));
    const first = status();
    act(() => api.showToast(true, 'Other'));
    act(() => api.showToast(true, 'Same'));
    expect(status()).not.toBe(first);
  });
});

describe('slot-taken question', () => {
  it('hides the message and clears itself before running the chosen action', () => {
    const order = [];
    const question = {
      text: 'Slot 1 on Pads has "Am F C G".',
      actions: [
        { label: 'Replace', primary: true, run: () => order.push('replace') },
        { label: 'Cancel', run: () => order.push('cancel') },
      ],
    };
    render(<MessageArea question={question} onClearQuestion={() => order.push('clear')} toast={{ ok: true, text: 'Hidden' }} onUndo={() => {}} />);
    const dialog = screen.getByRole('alertdialog', { name: 'Slot is taken' });
    expect(dialog.className).toBe('toast toast--ask');
    expect(screen.queryByText('Hidden')).toBeNull();
    expect(screen.getByRole('button', { name: 'Replace' }).className).toContain('toast__button--primary');
    fireEvent.click(screen.getByRole('button', { name: 'Replace' }));
    expect(order).toEqual(['clear', 'replace']);
  });
});
