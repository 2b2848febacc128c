// Which version and product the page shows.
import { readInitData } from '../bridge/nativeBridge.js';
import { urlParam } from './urlParams.js';

export function versionText(info) {
  if (typeof info?.version === 'string' && info.version !== '') return info.version;
  const carried = readInitData('tessivaVersion');
  if (typeof carried === 'string' && carried !== '') return carried;
  return urlParam('version') || 'dev';
}

// The sibling product runs the same page; only its settings function and
// preview storage key differ.
export function productId() {
  const data = typeof window !== 'undefined' ? window.__JUCE__?.initialisationData : undefined;
  const hasKey = data !== null && typeof data === 'object' && 'plexariumVersion' in data;
  const title = typeof document !== 'undefined' ? document.title : '';
  return hasKey || /plexarium/i.test(title) ? 'plexarium' : 'tessiva';
}
