// The sentences of the Live link dialog, built from the records it is given.

export const NO_ANSWER = 'The plug-in did not answer.';

export function stateText(status) {
  if (status?.connected) {
    return `Connected to Live ${status.liveVersion} (script ${status.remoteVersion || '?'}) on port ${status.port}.`;
  }
  if (status?.installed) return `Script installed, Live is not answering on port ${status.port}.`;
  return 'Not set up yet. Three steps, about a minute.';
}

// The outcome of an install, from the status the install answered (or null).
export function installOutcome(answer) {
  if (!answer) return { ok: false, text: NO_ANSWER };
  if (answer.installOk === true) {
    return { ok: true, text: `Installed version ${answer.installedVersion}. Restart Live, then do step 2.` };
  }
  return { ok: false, text: answer.installError || 'Install failed.' };
}

// What is installed where, when no install result is shown.
export function installState(status, folder) {
  let text;
  if (!status) text = 'Checking…';
  else if (!status.installed) text = 'Not installed.';
  else if (status.installedVersion === status.bundledVersion) text = `Installed, version ${status.installedVersion}.`;
  else {
    text = `Installed version ${status.installedVersion}; this build ships ${status.bundledVersion}. Install again to update.`;
  }
  if (folder.trim() !== (status?.defaultScriptDir ?? '')) {
    text += " Custom folder; if Live's User Library moved, point this at its Remote Scripts folder.";
  }
  return text;
}

export function testText(result) {
  if (!result.ok) return result.error;
  const rtt = result.rttMs === 0 ? 'under 1' : result.rttMs;
  const n = result.tracks.length;
  return `Live ${result.liveVersion} answered in ${rtt} ms. ${result.tempo.toFixed(1)} BPM, `
    + `${result.sigNum}/${result.sigDen}, ${n} track${n === 1 ? '' : 's'}, ${result.playing ? 'playing' : 'stopped'}.`;
}

export function findText(result) {
  if (!result.ok) return result.error;
  const verdict = result.confident ? `This is ${result.best}; named it.` : `Not sure. Closest: ${result.best}.`;
  if (result.candidates.length <= 1) return verdict;
  return `${verdict} ${result.candidates.map((c) => `${c.name} ${c.score.toFixed(2)}`).join(', ')}.`;
}
