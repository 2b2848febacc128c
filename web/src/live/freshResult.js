import { useCallback, useEffect, useRef, useState } from 'react';

// The link's state as the state line tells it.
export function linkState(status) {
  if (status?.connected) return 'connected';
  return status?.installed ? 'installed' : 'not set up';
}

const momentOf = (opening, status) => `${opening}:${linkState(status)}`;

// A step's last result, shown only while the dialog is still in the opening
// and link state it was found in: a "not answering" from before Live came up
// must not sit beside "Connected". `keep(value, status)` takes the status the
// action itself brought (an install's answer, a test's ping) when the result
// already reflects it; without one the current status counts.
export function useFreshResult(opening, status) {
  const now = momentOf(opening, status);
  const latest = useRef({ opening, status });
  latest.current = { opening, status };
  const [held, setHeld] = useState(null);

  const keep = useCallback((value, brought) => {
    const { opening: at, status: current } = latest.current;
    setHeld({ value, moment: momentOf(at, brought ?? current) });
  }, []);

  // Dropped, not merely hidden, so an old result never comes back when the
  // state returns to what it was.
  useEffect(() => {
    setHeld((last) => (last !== null && last.moment !== now ? null : last));
  }, [now]);

  return [held !== null && held.moment === now ? held.value : null, keep];
}
