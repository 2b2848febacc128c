import { act, fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { themes } from '../themes/themes.js';
import { SettingsDialog } from './SettingsDialog.jsx';

// The opening rules with a section asked for (the Assistant tab's setup link)
// and without (the cog), and which sections show.
const base = {
  open: false, onClose: () => {}, theme: 'navy', themes, onTheme: () => {}, version: '0.12.0', format: '', host: '',
  connected: false, liveText: 'Not connected', onOpenLive: () => {}, onDebug: () => {},
};
const setup = <p>form</p>;
const shownIds = () => screen.queryAllByRole('tab', { hidden: true }).map((tab) => tab.id.replace('settings-nav-', ''));
const current = () => screen.getByRole('tabpanel', { hidden: true }).getAttribute('aria-labelledby');

describe('the settings dialog', () => {
  it('opens at the asked section, then at the one last shown', () => {
    const view = render(<SettingsDialog {...base} assistantSetup={setup} onResetLayout={() => {}} />);
    const show = (props) => act(() => view.rerender(<SettingsDialog {...base} assistantSetup={setup} onResetLayout={() => {}} {...props} />));
    show({ open: true, initialSection: 'assistant' });
    expect(current()).toBe('settings-nav-assistant');
    fireEvent.click(screen.getByRole('tab', { name: 'Layout', hidden: true }));
    show({ open: false, initialSection: 'assistant' });
    show({ open: true, initialSection: null });
    expect(current()).toBe('settings-nav-layout');
    show({ open: false });
    show({ open: true, initialSection: 'assistant' });
    expect(current()).toBe('settings-nav-assistant');
  });

  it('shows the assistant and layout sections only when they are given', () => {
    const view = render(<SettingsDialog {...base} open />);
    expect(shownIds()).toEqual(['appearance', 'live', 'project', 'diagnostics', 'about', 'history']);
    act(() => view.rerender(<SettingsDialog {...base} open assistantSetup={setup} onResetLayout={vi.fn()} />));
    expect(shownIds()).toEqual(['appearance', 'live', 'assistant', 'project', 'layout', 'diagnostics', 'about', 'history']);
  });

  it('lands on the first section when the asked one is not shown', () => {
    render(<SettingsDialog {...base} open initialSection="assistant" />);
    expect(current()).toBe('settings-nav-appearance');
  });
});
