// Setting a plug-in parameter to what its display should read, for plug-ins
// that show a value's text only once it is set: try, read back, narrow down.
import { list } from '../../../bridge/read.js';
import { pageClock } from './clock.js';

const SETTLE_MS = 250;
const TEXT_TRIES = 41;
const HALVINGS = 14;
const NOTE = 'set by reading back: this plug-in shows a value\'s text only once it is set';

export function firstNumber(text) {
  const match = /[-+]?(\d+\.?\d*|\.\d+)/.exec(String(text).replace(/,/g, ''));
  return match ? Number(match[0]) : null;
}

// address: the device's address and parameter (its exact name).
export async function setByDisplay(cmd, address, target, clock = pageClock) {
  const name = address.parameter;
  const read = async () => list((await cmd('get_device_parameters', address))?.parameters).find((p) => p?.name === name);
  const first = await read();
  if (!first) throw new Error(`No parameter ${name}`);
  const set = async (value) => {
    await cmd('set_device_parameter', { ...address, value });
    await clock.sleep(SETTLE_MS);
    const now = await read();
    return typeof now?.display === 'string' ? now.display : '';
  };
  try {
    const wanted = typeof target === 'number' ? target : firstNumber(target);
    if (wanted === null) return await byText(set, address, first, String(target));
    return await byNumber(set, address, first, wanted);
  } catch (error) {
    await cmd('set_device_parameter', { ...address, value: first.value }).catch(() => {});
    throw error;
  }
}

async function byText(set, address, { min, max }, text) {
  const wanted = text.toLowerCase();
  for (let k = 0; k < TEXT_TRIES; k += 1) {
    const value = min + ((max - min) * k) / (TEXT_TRIES - 1);
    if ((await set(value)).toLowerCase().includes(wanted)) return { ...address, value, display: await set(value) };
  }
  throw new Error(`${address.parameter} never shows "${text}"`);
}

async function byNumber(set, address, { min, max }, wanted) {
  const atMax = firstNumber(await set(max)) ?? 0;
  const atMin = firstNumber(await set(min)) ?? 0;
  const rising = atMax >= atMin;
  let low = min;
  let high = max;
  for (let step = 0; step < HALVINGS; step += 1) {
    const middle = (low + high) / 2;
    const shown = firstNumber(await set(middle));
    if (shown === null) break;
    if ((shown < wanted) === rising) low = middle;
    else high = middle;
  }
  const value = (low + high) / 2;
  return { ...address, value, display: await set(value), note: NOTE };
}
