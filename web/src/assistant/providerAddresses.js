// Where the producer's keys go. The addresses are fixed here and never taken
// from the page's address, its storage or any message, so a key can only ever
// reach its own provider. Tests point them at fakes on this computer through
// the one setter below, which takes nothing but loopback addresses.
const PROVIDER_ADDRESSES = Object.freeze({
  anthropic: 'https://api.anthropic.com',
  openai: 'https://api.openai.com',
});

let addresses = PROVIDER_ADDRESSES;

export function providerAddress(provider) {
  return addresses[provider];
}

const LOOPBACK = /^http:\/\/127\.0\.0\.1:\d{1,5}$/;

// Test seam: {anthropic?, openai?} as http://127.0.0.1:<port>; null restores
// the real addresses.
export function setProviderAddressesForTests(fakes) {
  if (fakes === null) {
    addresses = PROVIDER_ADDRESSES;
    return;
  }
  const next = { ...addresses };
  for (const provider of Object.keys(PROVIDER_ADDRESSES)) {
    const address = fakes?.[provider];
    if (address === undefined) continue;
    if (typeof address !== 'string' || !LOOPBACK.test(address)) {
      throw new Error(`A test address must be http://127.0.0.1:<port>, not ${String(address)}.`);
    }
    next[provider] = address;
  }
  addresses = Object.freeze(next);
}
