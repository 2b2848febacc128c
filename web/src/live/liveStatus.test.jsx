import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { LivePill } from './LivePill.jsx';
import { normaliseLiveStatus } from './liveStatus.js';

describe('normaliseLiveStatus', () => {
  it('answers null for anything but an object', () => {
    for (const raw of [null, undefined, 'connected', [], 1]) expect(normaliseLiveStatus(raw)).toBeNull();
  });

  it('gives an empty object every default', () => {
    expect(normaliseLiveStatus({})).toEqual({
      connected: false, status: 'disconnected', liveVersion: '', remoteVersion: '', bundledVersion: '',
      installedVersion: '', installed: false, scriptDir: '', defaultScriptDir: '', port: 9879, lastError: '',
      platform: 'windows',
    });
  });

  it.each([
    ['wrong types', { connected: 'yes', status: 3, port: '9880', installed: 1, lastError: {} },
      { connected: false, status: 'disconnected', port: 9879, installed: false, lastError: '' }],
    ['a mac', { platform: 'macos' }, { platform: 'macos' }],
    ['another platform', { platform: 'linux' }, { platform: 'windows' }],
    ['a full answer', { connected: true, status: 'connected', liveVersion: '12.1', port: 9900, installed: true },
      { connected: true, status: 'connected', liveVersion: '12.1', port: 9900, installed: true }],
  ])('reads %s', (_, raw, expected) => {
    expect(normaliseLiveStatus(raw)).toMatchObject(expected);
  });

  it('carries the install outcome only when the answer has it in the right type', () => {
    expect(normaliseLiveStatus({ installOk: true, installError: '' })).toMatchObject({ installOk: true, installError: '' });
    const loose = normaliseLiveStatus({ installOk: 'true', installError: 5 });
    expect('installOk' in loose).toBe(false);
    expect('installError' in loose).toBe(false);
  });
});

describe('LivePill', () => {
  it.each([
    ['no status yet', null, '', 'Live', 'Ableton Live link: set up'],
    ['not set up', { connected: false, installed: false }, '', 'Live', 'Ableton Live link: set up'],
    ['installed, Live silent', { connected: false, installed: true }, 'pill--waiting', 'Live', 'Script installed; Live is not answering. Click to test.'],
    ['connected', { connected: true, installed: true, liveVersion: '12.1' }, 'pill--on', 'Live 12.1', 'Connected to Ableton Live. Click for details.'],
    ['connected without a version', { connected: true, liveVersion: '' }, 'pill--on', 'Live', 'Connected to Ableton Live. Click for details.'],
  ])('shows %s', (_, status, extra, text, title) => {
    render(<LivePill status={status} />);
    const pill = screen.getByRole('button');
    expect(pill.textContent).toBe(text);
    expect(pill.title).toBe(title);
    expect(pill.className).toBe(`pill live-pill${extra ? ` ${extra}` : ''}`);
    expect(pill.getAttribute('aria-haspopup')).toBe('dialog');
  });
});
