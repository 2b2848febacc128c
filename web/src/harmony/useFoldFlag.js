// A fold flag of the Harmony tab kept in browser storage: read once ("1"
// open, "0" folded, open when unset) and written on every toggle.
import { useCallback, useState } from 'react';
import { readStored, writeStored } from '../shell/storage.js';

export function useFoldFlag(key) {
  const [open, setOpen] = useState(() => readStored(key) !== '0');
  const toggle = useCallback(() => {
    setOpen((was) => {
      writeStored(key, was ? '0' : '1');
      return !was;
    });
  }, [key]);
  return [open, toggle];
}
