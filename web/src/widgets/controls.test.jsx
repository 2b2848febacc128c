import { act, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { Dropdown } from './Dropdown.jsx';
import { Segmented } from './Segmented.jsx';
import { TabBar } from './TabBar.jsx';
import { Toggle } from './Toggle.jsx';

describe('Toggle', () => {
  it('offers the opposite value and shows its state', () => {
    const onChange = vi.fn();
    const { rerender } = render(<Toggle label="Loop" value={false} onChange={onChange} title="Loop the clip" />);
    const button = screen.getByRole('button', { name: 'Loop' });
    expect(button.className).toBe('toggle');
    expect(button.getAttribute('aria-pressed')).toBe('false');
    fireEvent.click(button);
    expect(onChange).toHaveBeenLastCalledWith(true);
    rerender(<Toggle label="Loop" value onChange={onChange} warn />);
    expect(button.className).toBe('toggle toggle--on toggle--warn');
    fireEvent.click(button);
    expect(onChange).toHaveBeenLastCalledWith(false);
  });
});

function ControlledSegmented({ start, onChange = () => {} }) {
  const [index, setIndex] = useState(start);
  return (
    <Segmented
      label="Rate"
      options={['1/4', '1/8', '1/16']}
      classes={['', 'seg--mid', '']}
      index={index}
      onChange={(i) => {
        setIndex(i);
        onChange(i);
      }}
    />
  );
}

describe('Segmented', () => {
  const radios = () => screen.getAllByRole('radio');

  it('puts only the chosen option in the tab order, the first when none is chosen', () => {
    render(<ControlledSegmented start={-1} />);
    expect(screen.getByRole('radiogroup', { name: 'Rate' })).toBeTruthy();
    expect(radios().map((r) => r.tabIndex)).toEqual([0, -1, -1]);
    expect(radios().some((r) => r.getAttribute('aria-checked') === 'true')).toBe(false);
  });

  it.each([
    ['ArrowRight', 2, 0],
    ['ArrowDown', 0, 1],
    ['ArrowLeft', 0, 2],
    ['ArrowUp', 1, 0],
    ['Home', 2, 0],
    ['End', 0, 2],
  ])('moves with %s from %i to %i, wrapping', (key, from, to) => {
    const onChange = vi.fn();
    render(<ControlledSegmented start={from} onChange={onChange} />);
    fireEvent.keyDown(radios()[from], { key });
    expect(onChange).toHaveBeenCalledWith(to);
    expect(document.activeElement).toBe(radios()[to]);
    expect(radios()[to].className).toContain('is-active');
    expect(radios()[to].tabIndex).toBe(0);
  });

  it('ignores other keys and keeps each option its extra class', () => {
    const onChange = vi.fn();
    render(<ControlledSegmented start={1} onChange={onChange} />);
    fireEvent.keyDown(radios()[1], { key: 'a' });
    expect(onChange).not.toHaveBeenCalled();
    expect(radios()[1].className).toBe('segmented__option is-active seg--mid');
    fireEvent.click(radios()[0]);
    expect(onChange).toHaveBeenCalledWith(0);
  });
});

const scales = [
  { value: 'major', label: 'Major' },
  { value: 'minor', label: 'Minor', hint: 'natural' },
  { value: 'dorian', label: 'Dorian' },
];

function ControlledDropdown({ start, onChange = () => {}, align }) {
  const [value, setValue] = useState(start);
  return (
    <div>
      <button type="button">elsewhere</button>
      <Dropdown
        value={value}
        options={scales}
        ariaLabel="Scale"
        prefix="Mode"
        align={align}
        onChange={(v) => {
          setValue(v);
          onChange(v);
        }}
      />
    </div>
  );
}

describe('Dropdown', () => {
  const button = () => screen.getByRole('button', { name: 'Scale' });
  const list = () => screen.queryByRole('listbox');
  const active = () => document.getElementById(list().getAttribute('aria-activedescendant'));

  it('shows the first label for a value it does not offer and opens on that row', () => {
    render(<ControlledDropdown start="lydian" />);
    expect(button().textContent).toBe('ModeMajor');
    fireEvent.click(button());
    expect(list()).toBeTruthy();
    expect(document.activeElement).toBe(list());
    expect(active().textContent).toBe('Major');
    expect(screen.getAllByRole('option').some((o) => o.getAttribute('aria-selected') === 'true')).toBe(false);
  });

  it('opens on the selected row and moves without wrapping', () => {
    render(<ControlledDropdown start="minor" align="right" />);
    fireEvent.keyDown(button(), { key: 'ArrowDown' });
    expect(list().className).toBe('dd__menu dd__menu--right');
    expect(active().textContent).toBe('Minornatural');
    expect(active().querySelector('.dd__hint').textContent).toBe('natural');
    fireEvent.keyDown(list(), { key: 'ArrowDown' });
    fireEvent.keyDown(list(), { key: 'ArrowDown' });
    expect(active().textContent).toBe('Dorian');
    fireEvent.keyDown(list(), { key: 'Home' });
    fireEvent.keyDown(list(), { key: 'ArrowUp' });
    expect(active().textContent).toBe('Major');
    fireEvent.keyDown(list(), { key: 'End' });
    expect(active().className).toBe('dd__item dd__item--active');
  });

  it.each(['Enter', ' '])('chooses the active row with %j, closes and refocuses the button', (key) => {
    const onChange = vi.fn();
    render(<ControlledDropdown start="major" onChange={onChange} />);
    fireEvent.click(button());
    fireEvent.keyDown(list(), { key: 'ArrowDown' });
    fireEvent.keyDown(list(), { key });
    expect(onChange).toHaveBeenCalledWith('minor');
    expect(list()).toBeNull();
    expect(document.activeElement).toBe(button());
    expect(button().textContent).toBe('ModeMinor');
  });

  it('chooses a row by pointer', () => {
    const onChange = vi.fn();
    render(<ControlledDropdown start="major" onChange={onChange} />);
    fireEvent.click(button());
    const dorian = screen.getByRole('option', { name: 'Dorian' });
    fireEvent.mouseEnter(dorian);
    expect(dorian.className).toContain('dd__item--active');
    fireEvent.click(dorian);
    expect(onChange).toHaveBeenCalledWith('dorian');
  });

  it('closes on Escape, Tab and a press outside, and only listens while open', () => {
    const added = vi.spyOn(document, 'addEventListener');
    const removed = vi.spyOn(document, 'removeEventListener');
    render(<ControlledDropdown start="major" />);
    expect(added.mock.calls.filter(([type]) => type === 'pointerdown')).toHaveLength(0);

    fireEvent.click(button());
    fireEvent.keyDown(document, { key: 'Escape' });
    expect(list()).toBeNull();
    expect(document.activeElement).toBe(button());

    fireEvent.click(button());
    fireEvent.keyDown(list(), { key: 'Tab' });
    expect(list()).toBeNull();

    fireEvent.click(button());
    fireEvent.pointerDown(list());
    expect(list()).toBeTruthy();
    fireEvent.pointerDown(screen.getByRole('button', { name: 'elsewhere' }));
    expect(list()).toBeNull();

    const adds = added.mock.calls.filter(([type]) => type === 'pointerdown').length;
    const removes = removed.mock.calls.filter(([type]) => type === 'pointerdown').length;
    expect(adds).toBe(3);
    expect(removes).toBe(3);
    added.mockRestore();
    removed.mockRestore();
  });
});

const workspace = [
  { id: 'key', label: 'Key', hint: 'Listen' },
  { id: 'harmony', label: 'Harmony', hint: 'Chords' },
  { id: 'generate', label: 'Generate', hint: 'Arps' },
];

function ControlledTabs({ onChange = () => {} }) {
  const [value, setValue] = useState('harmony');
  return <TabBar tabs={workspace} value={value} label="Workspace" idPrefix="wks" onChange={(id) => { setValue(id); onChange(id); }} />;
}

describe('TabBar', () => {
  it('names its tabs and panels and keeps only the selected tab in the tab order', () => {
    render(<ControlledTabs />);
    expect(screen.getByRole('navigation', { name: 'Workspace' })).toBeTruthy();
    const tabs = screen.getAllByRole('tab');
    expect(tabs.map((t) => [t.id, t.getAttribute('aria-controls'), t.tabIndex, t.title])).toEqual([
      ['wks-tab-key', 'wks-panel-key', -1, 'Listen'],
      ['wks-tab-harmony', 'wks-panel-harmony', 0, 'Chords'],
      ['wks-tab-generate', 'wks-panel-generate', -1, 'Arps'],
    ]);
    expect(tabs[1].className).toBe('tabbar__tab tabbar__tab--on');
    expect(tabs[1].querySelector('.tabbar__label').dataset.label).toBe('Harmony');
    expect(document.querySelector('.tabbar__thumb')).toBeTruthy();
  });

  it.each([
    ['ArrowRight', 'generate'],
    ['ArrowLeft', 'key'],
    ['Home', 'key'],
    ['End', 'generate'],
  ])('moves with %s to %s', (key, id) => {
    const onChange = vi.fn();
    render(<ControlledTabs onChange={onChange} />);
    fireEvent.keyDown(screen.getByRole('tab', { selected: true }), { key });
    expect(onChange).toHaveBeenCalledWith(id);
    expect(document.activeElement.id).toBe(`wks-tab-${id}`);
  });

  it('wraps at both ends', () => {
    const onChange = vi.fn();
    render(<ControlledTabs onChange={onChange} />);
    act(() => screen.getByRole('tab', { name: 'Generate' }).click());
    fireEvent.keyDown(screen.getByRole('tab', { selected: true }), { key: 'ArrowRight' });
    expect(onChange).toHaveBeenLastCalledWith('key');
    fireEvent.keyDown(screen.getByRole('tab', { selected: true }), { key: 'ArrowLeft' });
    expect(onChange).toHaveBeenLastCalledWith('generate');
  });
});
