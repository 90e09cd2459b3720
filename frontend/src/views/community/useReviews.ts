import { useCallback, useEffect, useRef, useState } from 'react';
import * as DashboardService from '../../bridge/generated/DashboardService';
import type { Review, ReviewSummary } from '../../bridge/generated/records';
import { emptyReviewForm, reviewFormReady, type ReviewForm } from './reviewForm';

export const reviewsLoadFailed = 'Bewertungen konnten gerade nicht geladen werden.';
export const reviewSaveFailed = 'Deine Bewertung konnte nicht gespeichert werden.';
export const reviewDeleteFailed = 'Deine Bewertung konnte nicht gelöscht werden.';

export interface Reviews {
  reviews: Review[];
  summary: ReviewSummary | null;
  own: Review | null;
  loading: boolean;
  busy: boolean;
  error: string;
  form: ReviewForm;
  setForm: (change: Partial<ReviewForm>) => void;
  submit: () => Promise<void>;
  deleteOwn: (confirmed: () => Promise<boolean>) => Promise<void>;
}

/** The published reviews, their summary and the user's own review with its form. */
export function useReviews(): Reviews {
  const [reviews, setReviews] = useState<Review[]>([]);
  const [summary, setSummary] = useState<ReviewSummary | null>(null);
  const [own, setOwn] = useState<Review | null>(null);
  const [loading, setLoading] = useState(true);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState('');
  const [form, setFormState] = useState(emptyReviewForm);
  const mounted = useRef(true);
  const busyRef = useRef(false);

  const load = useCallback(
    () =>
      Promise.all([
        DashboardService.Reviews(),
        DashboardService.ReviewSummary(),
        DashboardService.MyReview(),
      ]).then(
        ([list, nextSummary, mine]) => {
          if (!mounted.current) return;
          setReviews(list);
          setSummary(nextSummary);
          setOwn(mine);
          if (mine) setFormState((f) => (f.author ? f : { ...f, author: mine.author_name }));
          setError('');
          setLoading(false);
        },
        () => {
          if (!mounted.current) return;
          setError(reviewsLoadFailed);
          setLoading(false);
        },
      ),
    [],
  );

  useEffect(() => {
    mounted.current = true;
    void load();
    return () => {
      mounted.current = false;
    };
  }, [load]);

  // Changes run one at a time; a second click while one runs is ignored.
  const change = useCallback(
    async (action: () => Promise<void>, failure: string) => {
      if (busyRef.current) return;
      busyRef.current = true;
      setBusy(true);
      try {
        await action();
        await load();
      } catch {
        if (mounted.current) setError(failure);
      }
      busyRef.current = false;
      if (mounted.current) setBusy(false);
    },
    [load],
  );

  const submit = useCallback(async () => {
    if (!reviewFormReady(form)) return;
    await change(async () => {
      const result = await DashboardService.SubmitReview(
        form.author.trim(),
        form.rating,
        form.title.trim(),
        form.body.trim(),
      );
      if (!mounted.current) return;
      setOwn(result.review);
      setFormState((f) => ({ ...f, title: '', body: '' }));
    }, reviewSaveFailed);
  }, [form, change]);

  const deleteOwn = useCallback(
    async (confirmed: () => Promise<boolean>) => {
      if (busyRef.current || !own || !(await confirmed())) return;
      await change(async () => {
        await DashboardService.DeleteMyReview();
        if (mounted.current) setOwn(null);
      }, reviewDeleteFailed);
    },
    [own, change],
  );

  const setForm = useCallback(
    (next: Partial<ReviewForm>) => setFormState((f) => ({ ...f, ...next })),
    [],
  );

  return { reviews, summary, own, loading, busy, error, form, setForm, submit, deleteOwn };
}
