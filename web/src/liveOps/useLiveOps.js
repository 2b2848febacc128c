// The page shell's hold on its Live operations: one controller for the page's
// life, its state mirrored into React, and the polls that keep it current.
import { useEffect, useState, useSyncExternalStore } from 'react';
import { isInsidePlugin } from '../bridge/nativeBridge.js';
import { READ_LIMIT_MS, startPolling } from '../shell/polling.js';
import { urlParam } from '../shell/urlParams.js';
import { runLiveCommand } from './command.js';
import { createLiveOps } from './liveOps.js';
import { targetFromAddress } from './target.js';

// In the browser preview the address may name the first target.
function startLiveOps(messages) {
  const ops = createLiveOps({ messages });
  const asked = isInsidePlugin() ? null : targetFromAddress(urlParam('target'));
  if (asked) ops.setTarget(asked);
  return ops;
}

export const SET_READ_MS = 15000;
export const SELECTION_MS = 1000;

export function useLiveOps(connected, showToast, clearToast) {
  // The shell's toast callbacks are stable for the page's life.
  const [ops] = useState(() => startLiveOps({ show: showToast, clear: clearToast }));
  const state = useSyncExternalStore(ops.subscribe, ops.getState);
  const hasTracks = state.set.tracks.length > 0;

  useEffect(() => {
    if (!connected) {
      ops.disconnect();
      return undefined;
    }
    return startPolling(ops.refreshSet, SET_READ_MS, READ_LIMIT_MS);
  }, [ops, connected]);

  useEffect(() => (connected && hasTracks ? startPolling(ops.followSelection, SELECTION_MS, READ_LIMIT_MS) : undefined), [ops, connected, hasTracks]);

  // The standalone and browser tests' page scripts drive the operations
  // through an object they put on the window before the page starts.
  useEffect(() => {
    const probe = window.__tessivaProbe;
    if (probe === null || typeof probe !== 'object') return;
    probe.live = ops;
    probe.command = runLiveCommand;
  }, [ops]);

  // A running audition never outlives the page.
  useEffect(() => {
    const stop = () => { ops.stopHearing(); };
    window.addEventListener('pagehide', stop);
    return () => {
      window.removeEventListener('pagehide', stop);
      stop();
    };
  }, [ops]);

  return { ops, state };
}
