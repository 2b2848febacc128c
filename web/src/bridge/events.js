// Intake of the plug-in's two events. Inside the plug-in each payload is
// normalised and published; in an ordinary browser synthetic records stand in.
import { useEffect, useRef } from 'react';
import { normaliseMeters } from './meters.js';
import { isInsidePlugin } from './nativeBridge.js';
import { createSpectrumIntake } from './spectrum.js';
import { createSyntheticMeters, createSyntheticSpectrum } from '../preview/synthetic.js';

// Subscribes to a backend event and answers the unsubscribe. The backend's
// listener token (when it gives one) is what removes the listener again;
// the active flag also stops an event that is already on its way.
export function listenToBackend(name, onPayload) {
  const backend = window.__JUCE__.backend;
  let active = true;
  const handler = (payload) => {
    if (active) onPayload(payload);
  };
  let token;
  try {
    token = backend.addEventListener(name, handler);
  } catch {
    return () => {};
  }
  return () => {
    active = false;
    try {
      if (token !== undefined) backend.removeEventListener(token);
      else backend.removeEventListener(name, handler);
    } catch {
      // the backend is gone with the page
    }
  };
}

function every(ms, tick) {
  const id = setInterval(tick, ms);
  return () => clearInterval(id);
}

function useLatest(value) {
  const ref = useRef(value);
  ref.current = value;
  return ref;
}

export function useMetersEvents(publish) {
  const latest = useLatest(publish);
  useEffect(() => {
    if (isInsidePlugin()) {
      return listenToBackend('tessivaMeters', (payload) => latest.current(normaliseMeters(payload)));
    }
    const next = createSyntheticMeters();
    return every(33, () => latest.current(next()));
  }, [latest]);
}

export function useSpectrumEvents(publish) {
  const latest = useLatest(publish);
  useEffect(() => {
    if (isInsidePlugin()) {
      const intake = createSpectrumIntake();
      return listenToBackend('tessivaSpectrum', (payload) => {
        const record = intake(payload);
        if (record !== null) latest.current(record);
      });
    }
    const next = createSyntheticSpectrum();
    return every(60, () => latest.current(next()));
  }, [latest]);
}
