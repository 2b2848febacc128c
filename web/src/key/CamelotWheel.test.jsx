import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { CamelotWheel, wheelSegments } from './CamelotWheel.jsx';

const segment = (container, code) => container.querySelector(`[data-code="${code}"]`);

describe('the Camelot wheel', () => {
  it('places the codes clockwise from the top, majors outside and minors inside', () => {
    const where = Object.fromEntries(wheelSegments.map((s) => [s.code, [s.x.toFixed(2), s.y.toFixed(2)]]));
    expect(where['12B']).toEqual(['120.00', '25.00']);
    expect(where['3B']).toEqual(['215.00', '120.00']);
    expect(where['12A']).toEqual(['120.00', '67.00']);
    expect(where['6A']).toEqual(['120.00', '173.00']);
    // The top outer segment: an arc along r 116 then back along r 74, a gap to each side.
    const top = wheelSegments.find((s) => s.code === '12B').path;
    expect(top).toMatch(/^M 91\.32 7\.60 A 116 116 0 0 1 148\.68 7\.60 L 138\.29 48\.30 A 74 74 0 0 0 101\.71 48\.30 Z$/);
  });

  it('lights the shown key, tints its neighbours and outlines the working key', () => {
    const { container } = render(<CamelotWheel index={21} picked={9} />);
    expect(segment(container, '8A').getAttribute('class')).toContain('camelot__seg--on');
    for (const code of ['7A', '9A', '8B']) expect(segment(container, code).getAttribute('class')).toContain('camelot__seg--near');
    expect(segment(container, '11B').getAttribute('class')).toContain('camelot__seg--off');
    expect(segment(container, '11B').getAttribute('class')).toContain('is-picked');
    expect(screen.getByRole('img').getAttribute('aria-label')).toBe('Camelot wheel: 8A, mixes with 7A, 9A, 8B');
    expect(segment(container, '8A').textContent).toBe('8AAm');
    expect(segment(container, '8A').getAttribute('role')).toBeNull();
  });

  it('names only the frame when there is no key, and the working key\'s neighbours otherwise', () => {
    const { container, rerender } = render(<CamelotWheel />);
    expect(screen.getByRole('img').getAttribute('aria-label')).toBe('Camelot wheel');
    expect(container.querySelectorAll('.camelot__seg--off').length).toBe(24);
    rerender(<CamelotWheel picked={0} />);
    expect(container.querySelectorAll('.camelot__seg--near').length).toBe(3);
    expect(container.querySelectorAll('.camelot__seg--on').length).toBe(0);
  });

  it('picks a key by click, Enter or Space; 12A is D flat minor', () => {
    const onPick = vi.fn();
    render(<CamelotWheel picked={21} onPick={onPick} />);
    const top = screen.getByRole('button', { name: 'Db minor (12A)' });
    expect(top.getAttribute('tabindex')).toBe('0');
    fireEvent.click(top);
    fireEvent.keyDown(top, { key: 'Enter' });
    fireEvent.keyDown(top, { key: ' ' });
    fireEvent.keyDown(top, { key: 'a' });
    expect(onPick.mock.calls).toEqual([[13], [13], [13]]);
    expect(screen.getByRole('button', { name: "A minor (8A), Harmony's key" })).toBeTruthy();
    expect(screen.getAllByRole('button').length).toBe(24);
  });
});
