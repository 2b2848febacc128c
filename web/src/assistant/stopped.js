// How a stopped turn fails: one error, named as the browser names an abort,
// whichever engine or request noticed the stop.
export function stoppedError() {
  const error = new Error('Stopped');
  error.name = 'AbortError';
  return error;
}

export function checkStopped(signal) {
  if (signal?.aborted) throw stoppedError();
}
