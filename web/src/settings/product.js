// The product's own texts for the settings dialog, and the maker's site.

// The maker's web address: none is published yet, so the dialog names the
// maker without a link.
export const MAKER_WEBSITE = '';
export const MAKER_NAME = 'Morvenix';

// The site's domain for the texts, else the maker's name.
export function makerSiteText(address = MAKER_WEBSITE) {
  if (!address) return MAKER_NAME;
  try {
    return new URL(address).hostname.replace(/^www\./, '');
  } catch {
    return MAKER_NAME;
  }
}

export const productTexts = Object.freeze({
  name: 'Tessiva',
  about: 'Writes into Live with you: keys, chords and progressions, arps, fills and ornaments, and an assistant that can see your set. Everything is heard before it is written, and any write can be taken back.',
  live: 'Tessiva reads and writes your Live set through a small script inside Live on this computer. Nothing leaves the machine.',
  layout: 'Tessiva remembers the tab you were on and the panels you folded away.',
  notices: 'Built with JUCE, React and the Anthropic and OpenAI SDKs; their notices ship in THIRD_PARTY_NOTICES.md with the plug-in.',
});

export const settingsSections = Object.freeze([
  { id: 'appearance', label: 'Appearance' },
  { id: 'live', label: 'Live' },
  { id: 'assistant', label: 'Assistant' },
  { id: 'project', label: 'Project' },
  { id: 'layout', label: 'Layout' },
  { id: 'diagnostics', label: 'Diagnostics' },
  { id: 'about', label: 'About' },
  { id: 'history', label: 'Version history' },
]);
