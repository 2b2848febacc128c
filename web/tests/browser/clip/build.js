// Builds the clip preview harness, with the page's style sheet, for the
// browser tests.
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { buildHarness } from '../harness.js';

const here = path.dirname(fileURLToPath(import.meta.url));

export function buildClipHarness() {
  return buildHarness({
    entry: path.join(here, 'harness.jsx'),
    title: 'Clip preview',
    style: `
  .harness { display: grid; gap: 10px; padding: 10px; }
  .harness__box { height: 190px; padding: 8px 10px; background: var(--navy-2); border: 1px solid var(--line); border-radius: 6px; }
  .harness__box > .clip { height: 100%; }
  #pads { height: 150px; }`,
  });
}
