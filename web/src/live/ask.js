// Awaits a callback of the dialog; one that throws or rejects counts as no
// answer, so a broken hook can never leave a step busy for good.
export async function ask(callback, ...args) {
  try {
    return (await callback?.(...args)) ?? null;
  } catch {
    return null;
  }
}
