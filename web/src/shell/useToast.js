import { useCallback, useEffect, useState } from 'react';

export const TOAST_MS = 4000;
export const TOAST_UNDO_MS = 6000;
export const TOAST_FAILURE_MS = 8000;

export function toastLifetime(toast) {
  if (!toast.ok) return TOAST_FAILURE_MS;
  return toast.undo > 0 ? TOAST_UNDO_MS : TOAST_MS;
}

// One short-lived message at a time; a new one replaces the old and gets its
// own full lifetime.
export function useToast() {
  const [toast, setToast] = useState(null);
  useEffect(() => {
    if (toast === null) return undefined;
    const id = setTimeout(() => setToast(null), toastLifetime(toast));
    return () => clearTimeout(id);
  }, [toast]);
  const showToast = useCallback((ok, text, undo) => {
    setToast(undo > 0 ? { ok, text, undo } : { ok, text });
  }, []);
  const clearToast = useCallback(() => setToast(null), []);
  return { toast, showToast, clearToast };
}
