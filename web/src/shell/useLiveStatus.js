import { useEffect, useState } from 'react';
import { fetchLiveStatus, pingLive } from '../live/liveStatus.js';
import { startPolling } from './polling.js';

export const PING_MS = 6000;
export const PING_OPEN_MS = 2000;
// A ping waits 2500 ms for Live, behind at most one request in the bridge's queue.
export const PING_LIMIT_MS = 5000;

// The Live link's status: asked once, then pinged at once and on a timer that
// runs faster while the Live link dialog is open. Opening or closing the
// dialog starts over. Answers of a run that has stopped are dropped.
export function useLiveStatus(dialogOpen) {
  const [status, setStatus] = useState(null);
  useEffect(() => {
    let stopped = false;
    const take = (answer) => {
      if (!stopped && answer) setStatus(answer);
    };
    fetchLiveStatus().then(take);
    const stopPolling = startPolling(() => pingLive().then(take), dialogOpen ? PING_OPEN_MS : PING_MS, PING_LIMIT_MS);
    return () => {
      stopped = true;
      stopPolling();
    };
  }, [dialogOpen]);
  return [status, setStatus];
}
