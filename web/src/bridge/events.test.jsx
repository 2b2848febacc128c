import { render } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { installScriptedBackend } from '../testing/scriptedBackend.js';
import { useMetersEvents, useSpectrumEvents } from './events.js';

function Intake({ meters, spectrum }) {
  useMetersEvents(meters);
  useSpectrumEvents(spectrum);
  return null;
}

const AVG = btoa(String.fromCharCode(0, 0, 128, 63)); // [1]

afterEach(() => {
  delete window.__JUCE__;
  vi.useRealTimers();
});

describe('event intake inside the plug-in', () => {
  it('publishes normalised records and lets go of the backend on unmount', () => {
    const scripted = installScriptedBackend();
    const meters = vi.fn();
    const spectrum = vi.fn();
    const view = render(<Intake meters={meters} spectrum={spectrum} />);
    expect(scripted.listenerCount('tessivaMeters')).toBe(1);
    expect(scripted.listenerCount('tessivaSpectrum')).toBe(1);

    scripted.backend.emitByBackend('tessivaMeters', { rmsL: 0.5, transport: { bpm: 120, sigDen: 0 } });
    expect(meters).toHaveBeenCalledTimes(1);
    expect(meters.mock.calls[0][0]).toMatchObject({ rmsL: 0.5, lufsM: -100, transport: { bpm: 120, sigDen: 1 } });

    scripted.backend.emitByBackend('tessivaSpectrum', { bins: 1, peerTraces: [] });
    expect(spectrum).not.toHaveBeenCalled();
    scripted.backend.emitByBackend('tessivaSpectrum', { avg: AVG });
    expect(spectrum).toHaveBeenCalledTimes(1);
    expect([...spectrum.mock.calls[0][0].avg]).toEqual([1]);

    view.unmount();
    expect(scripted.listenerCount('tessivaMeters')).toBe(0);
    expect(scripted.listenerCount('tessivaSpectrum')).toBe(0);
    scripted.backend.emitByBackend('tessivaMeters', {});
    expect(meters).toHaveBeenCalledTimes(1);
  });
});

describe('event intake in an ordinary browser', () => {
  it('publishes synthetic meters every 33 ms and spectra every 60 ms, until unmounted', () => {
    vi.useFakeTimers();
    const meters = vi.fn();
    const spectrum = vi.fn();
    const view = render(<Intake meters={meters} spectrum={spectrum} />);
    vi.advanceTimersByTime(330);
    expect(meters).toHaveBeenCalledTimes(10);
    expect(spectrum).toHaveBeenCalledTimes(5);

    const transport = meters.mock.calls[9][0].transport;
    expect(transport).toMatchObject({ playing: true, bpm: 124, sigNum: 4, sigDen: 4 });
    expect(transport.ppq).toBeCloseTo((10 / 30) * (124 / 60), 9);
    expect(spectrum.mock.calls[0][0]).toMatchObject({ bins: 2049, block: 4096, sampleRate: 48000, key: { valid: true, index: 21, runnerUp: 0 } });
    expect(spectrum.mock.calls[0][0].avg).toHaveLength(2049);

    view.unmount();
    vi.advanceTimersByTime(1000);
    expect(meters).toHaveBeenCalledTimes(10);
  });
});
