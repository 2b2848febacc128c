// The chat's place in the plug-in's saved state, through morvChat; outside
// the plug-in there is none.
import { callNative, isInsidePlugin } from '../bridge/nativeBridge.js';

export async function loadChatText() {
  if (!isInsidePlugin()) return '';
  const text = await callNative('morvChat', { action: 'get' });
  return typeof text === 'string' ? text : '';
}

// A failed save is left for the next change to retry.
export async function saveChatText(text) {
  if (!isInsidePlugin()) return;
  await callNative('morvChat', { action: 'set', text });
}
