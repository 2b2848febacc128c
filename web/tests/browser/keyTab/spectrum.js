// A tessivaSpectrum event as the plug-in sends it, reduced to what the Key
// tab reads; handed to the page as source, so it is self-contained.
export function spectrumEvent(key, chroma = [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]) {
  const floats = new Float32Array(9).fill(-140);
  const avg = btoa(String.fromCharCode(...new Uint8Array(floats.buffer)));
  return {
    bins: 9, block: 16, sampleRate: 48000, avg, ref: '', snapshot: {}, chroma, peers: { peers: [], refPeer: '' },
    key: {
      capturing: false, progress: 0, valid: false, index: 0, runnerUp: 0, correlation: 0, margin: 0,
      chroma: new Array(12).fill(0), ...key,
    },
  };
}
